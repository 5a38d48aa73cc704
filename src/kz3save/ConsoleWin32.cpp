// kz3save's console on Windows: the words of the wide command line in, and out either UTF-16 to a
// console (WriteConsoleW) or UTF-8 bytes to a file or a pipe, as a shell or a script reading it
// expects.

#include "Console.h"

#include "Win32CommandLine.h"
#include "Win32Text.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

void Write(DWORD which, FILE* stream, std::string_view text) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = win32::Widen(text);
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // The same bytes as on Linux: no CR is put before each LF.
    static const bool binary =
        (_setmode(_fileno(stdout), _O_BINARY), _setmode(_fileno(stderr), _O_BINARY), true);
    (void)binary;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

std::vector<std::optional<std::string>> ConsoleArguments(int argc, char** argv) {
    // Split as the editor splits its own (Win32CommandLine.h).
    std::vector<std::optional<std::string>> arguments;
    for (const std::wstring& word : win32::ArgumentWords(argc, argv)) {
        std::string narrow = win32::NarrowExact(word);
        if (narrow.empty() && !word.empty())
            arguments.emplace_back(std::nullopt);
        else
            arguments.emplace_back(std::move(narrow));
    }
    return arguments;
}

std::filesystem::path NativePath(const std::string& name) {
    return std::filesystem::path(win32::Widen(name));
}

void TConsoleStreams::Out(std::string_view text) {
    Write(STD_OUTPUT_HANDLE, stdout, text);
}

void TConsoleStreams::Err(std::string_view text) {
    Write(STD_ERROR_HANDLE, stderr, text);
}
