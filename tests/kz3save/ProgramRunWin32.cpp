#include "ProgramRun.h"

#include "TestFiles.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace {

std::wstring Widen(const std::string& text) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          length);
    return wide;
}

// A word as the C runtime's rules take it back (kz3save splits by them): quoted, with
// backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& word) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

HANDLE Inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// Variables set for the child, which inherits them, and put back when the child has ended.
class TChildEnvironment {
public:
    explicit TChildEnvironment(const std::vector<std::pair<std::string, std::string>>& variables) {
        for (const auto& [name, value] : variables) {
            const std::wstring wide = Widen(name);
            const DWORD size = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
            std::optional<std::wstring> before;
            if (size > 0) {
                std::wstring old(size, L'\0');
                old.resize(::GetEnvironmentVariableW(wide.c_str(), old.data(), size));
                before = old;
            }
            Saved.emplace_back(wide, before);
            ::SetEnvironmentVariableW(wide.c_str(), Widen(value).c_str());
        }
    }
    ~TChildEnvironment() {
        for (auto it = Saved.rbegin(); it != Saved.rend(); ++it)
            ::SetEnvironmentVariableW(it->first.c_str(),
                                      it->second ? it->second->c_str() : nullptr);
    }
    TChildEnvironment(const TChildEnvironment&) = delete;
    TChildEnvironment& operator=(const TChildEnvironment&) = delete;

private:
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> Saved;
};

TProgramRun RunProgram(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       TOutput output) {
    std::vector<std::wstring> words;
    for (const std::string& argument : arguments)
        words.push_back(Widen(argument));
    return RunProgramWide(program, words, environment, output);
}

TProgramRun RunProgramWide(const std::filesystem::path& program,
                           const std::vector<std::wstring>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           TOutput output) {
    const TTempDir folder;
    const TChildEnvironment variables(environment);
    // The build names its programs by their Unix paths, which Wine's drive Z: holds.
    std::wstring name = program.wstring();
    if (!name.empty() && (name[0] == L'/' || name[0] == L'\\'))
        name = L"Z:" + name;
    std::replace(name.begin(), name.end(), L'/', L'\\');
    std::wstring line = Quoted(name);
    for (const std::wstring& argument : arguments)
        line += L" " + Quoted(argument);
    TProgramRun run;
    const HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = INVALID_HANDLE_VALUE;
    if (output == TOutput::File) {
        out = Inheritable(folder / "out", GENERIC_WRITE, CREATE_ALWAYS);
    } else if (output == TOutput::Full) {
        // Wine's drive Z: holds the Unix devices too.
        out = Inheritable(L"Z:\\dev\\full", GENERIC_WRITE, OPEN_EXISTING);
    } else {
        // The reading end is closed before the child exists, so no one ever reads.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE reading = nullptr;
        if (::CreatePipe(&reading, &out, &inherit, 0))
            ::CloseHandle(reading);
    }
    const HANDLE err = Inheritable(folder / "err", GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(name.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                         nullptr, nullptr, &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        run.ExitCode = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(in);
    ::CloseHandle(out);
    ::CloseHandle(err);
    const TBytes o = output == TOutput::File ? ReadFile(folder / "out") : TBytes{};
    const TBytes e = ReadFile(folder / "err");
    run.Out.assign(o.begin(), o.end());
    run.Err.assign(e.begin(), e.end());
    return run;
}
