// Whole runs of the editor on Windows in a child process: exit codes, the allocation failure, and
// a save named on the command line by a path outside the system's code page.

#include "TestFiles.h"
#include "Win32Text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct TRun {
    DWORD ExitCode = 0;
    std::string Report;
};

// The driver is built beside the test.
std::filesystem::path Driver() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / "editor_win32_driver.exe";
}

std::wstring Quoted(const std::wstring& word) {
    return L"\"" + word + L"\"";
}

// `driver`: the driver itself, or a copy of it elsewhere.
TRun RunDriver(const std::vector<std::wstring>& arguments,
               const std::filesystem::path& driver = Driver()) {
    const TTempDir folder;
    const std::filesystem::path report = folder / "report.txt";
    std::wstring line = Quoted(driver.wstring()) + L" --report " + Quoted(report.wstring());
    for (const std::wstring& argument : arguments)
        line += L" " + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    TRun run;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        ADD_FAILURE() << "the driver did not start";
        return run;
    }
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    ::GetExitCodeProcess(process.hProcess, &run.ExitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    const TBytes bytes = ReadFile(report);
    run.Report.assign(bytes.begin(), bytes.end());
    return run;
}

TEST(EditorProcessWin32, EveryWayOfClosingReleasesTheAreasOnceAndEndsWithZero) {
    for (const wchar_t* how : {L"button", L"window"}) {
        SCOPED_TRACE(win32::Narrow(how));
        const TRun run = RunDriver({L"--close", how});
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_NE(run.Report.find("shown 1\n"), std::string::npos) << run.Report;
        EXPECT_NE(run.Report.find("released 5\n"), std::string::npos) << run.Report;
        EXPECT_EQ(run.Report.find("box "), std::string::npos) << run.Report;
    }
}

TEST(EditorProcessWin32, TheOpenDialogsDllIsLoadedByTheFirstClickOnChooseNotAtStart) {
    const TRun run = RunDriver({L"--click", L"Button1", L"--close", L"button"});
    EXPECT_EQ(run.ExitCode, 0u);
    const std::size_t paint = run.Report.find("paint comdlg32 0 ");
    const std::size_t dialog = run.Report.find("dialog comdlg32 1 ");
    EXPECT_NE(paint, std::string::npos) << run.Report;
    EXPECT_NE(dialog, std::string::npos) << run.Report;
    EXPECT_LT(paint, dialog) << run.Report;
}

TEST(EditorProcessWin32, AComdlg32BesideTheProgramIsNotTheOneLoaded) {
    // A DLL of that name, without the dialog's functions, beside a copy of the driver and in
    // the folder it is started from.
    const TTempDir folder;
    const std::filesystem::path planted = Driver().parent_path() / "planted" / "comdlg32.dll";
    std::filesystem::copy_file(Driver(), folder / "editor_win32_driver.exe");
    std::filesystem::copy_file(planted, folder / "comdlg32.dll");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const TRun run = RunDriver({L"--click", L"Button1", L"--close", L"button"},
                               folder / "editor_win32_driver.exe");
    std::filesystem::current_path(before);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_NE(run.Report.find("comdlg32 from the system folder 1\n"), std::string::npos)
        << run.Report;
    EXPECT_EQ(run.Report.find("box "), std::string::npos) << run.Report;
}

TEST(EditorProcessWin32, AFailedAllocationEndsWithOneBeforeAnyWindowShows) {
    const TRun run = RunDriver({L"--fail-alloc", L"3"});
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_EQ(run.Report, "box 16 カザミドリ３ Editor|作業領域の確保に失敗しました。\n"
                          "released 2\n");
}

// Japanese (in code page 932), Hangul (in neither 932 nor 1252) and a character beyond the BMP:
// each path is the wide command line's, end to end, whatever the system's ANSI code page.
TEST(EditorProcessWin32, ASaveNamedOnTheCommandLineByAPathOutsideTheCodePageIsChosen) {
    const struct {
        const wchar_t* Folder;
        const wchar_t* File;
    } cases[] = {
        {L"セーブ", L"AV1.DAT"},
        {L"세이브", L"세이브1.DAT"},
        {L"存档\U0001F600", L"AV\U0001F600.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Narrow(c.File));
        const TTempDir folder;
        const std::filesystem::path saves = folder.Path() / c.Folder;
        std::filesystem::create_directory(saves);
        TBytes save(6272);
        PutI16(save, 6, 15);                    // day
        PutI16(save, 8, 4);                     // month
        PutI16(save, 10, 12);                   // year
        const char name[] = "\x95\x97\x8C\xA9"; // 風見 in CP932
        std::copy(name, name + 4, save.begin() + 32);
        WriteFile(saves / c.File, save);

        const TRun run = RunDriver({L"--close", L"button", L"--", (saves / c.File).wstring()});
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_NE(run.Report.find("title カザミドリ３ Editor - " + win32::Narrow(c.File) + "\n"),
                  std::string::npos)
            << run.Report;
        EXPECT_NE(run.Report.find("header 012年04月15日：風見\n"), std::string::npos) << run.Report;
        EXPECT_NE(run.Report.find("selected 1\n"), std::string::npos) << run.Report;
        EXPECT_EQ(run.Report.find("box "), std::string::npos) << run.Report;
    }
}

} // namespace
