// The game found running on Windows: a program started under the game's file name, by the full
// path of its image, which Windows gives where Linux may show only a name.

#include "Processes.h"
#include "TestFiles.h"
#include "Win32SystemCalls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

std::filesystem::path ThisProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(size);
    return std::filesystem::path(path).parent_path();
}

// The long form, as the process's image is shown, even where the temporary folder is named
// in the short one.
std::wstring LongPath(const std::filesystem::path& path) {
    std::wstring full(32768, L'\0');
    const DWORD size =
        ::GetLongPathNameW(path.c_str(), full.data(), static_cast<DWORD>(full.size()));
    full.resize(size);
    return full;
}

std::string Cp932(const std::wstring& text) {
    return win32::EncodeCp932(text.data(), text.size());
}

bool FoundWithin(const std::string& program, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!IsProgramRunning(program)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Started with CreateProcessW; ended and waited for when it goes, so its file can be removed.
class TStartedProgram {
public:
    explicit TStartedProgram(const std::wstring& path) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + path + L"\"";
        Started = ::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &startup, &Info) != 0;
    }
    ~TStartedProgram() { End(); }
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    bool Started = false;

    void End() {
        if (!Started)
            return;
        ::TerminateProcess(Info.hProcess, 0);
        ::WaitForSingleObject(Info.hProcess, INFINITE);
        ::CloseHandle(Info.hThread);
        ::CloseHandle(Info.hProcess);
        Started = false;
    }

private:
    PROCESS_INFORMATION Info{};
};

TEST(ProcessesWin32, TheGameIsFoundByTheFullPathOfItsImage) {
    TTempDir folder;
    std::filesystem::copy_file(ThisProgramFolder() / "kz3_test_waiter.exe", folder / "KZ3.EXE");
    const std::wstring game = LongPath(folder / "KZ3.EXE");
    ASSERT_FALSE(game.empty());
    const std::wstring gameFolder = game.substr(0, game.size() - std::wstring(L"KZ3.EXE").size());
    ASSERT_TRUE(std::filesystem::path(game).has_root_name()) << "a path with a drive";

    EXPECT_FALSE(IsProgramRunning(Cp932(game)));
    TStartedProgram running(game);
    ASSERT_TRUE(running.Started);
    EXPECT_TRUE(FoundWithin(Cp932(game), std::chrono::seconds(5)));

    std::wstring lower = game;
    for (wchar_t& c : lower)
        c = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    EXPECT_TRUE(IsProgramRunning(Cp932(lower))) << "paths are the same regardless of case";
    EXPECT_FALSE(IsProgramRunning(Cp932(gameFolder + L"KZ4.EXE")));
    // The same name in another folder is another program: the full path decides here.
    EXPECT_FALSE(IsProgramRunning("C:\\KZ3\\KZ3.EXE"));
    EXPECT_FALSE(IsProgramRunning(""));

    running.End();
    EXPECT_FALSE(IsProgramRunning(Cp932(game)));
}

} // namespace
