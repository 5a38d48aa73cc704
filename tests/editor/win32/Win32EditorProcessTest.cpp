// Whole runs of the editor on Windows in a child process: exit codes, the allocation failure, a
// save named on the command line by a path outside the system's code page, and where the command
// line's answers go.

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
    // What reached standard output and standard error, when they were files.
    std::string Out;
    std::string Err;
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

std::string Text(const TBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

HANDLE Inherited(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0,
                         nullptr);
}

// With `redirected`, the driver's standard output and error are files, as `> out 2> err` makes
// them; without, it is given none, as when a window program starts from a shortcut (nothing is
// passed on of the test's own, which Wine would otherwise hand down). `driver`: the driver itself,
// or a copy of it elsewhere.
TRun RunDriver(const std::vector<std::wstring>& arguments, bool redirected = false,
               const std::filesystem::path& driver = Driver()) {
    const TTempDir folder;
    const std::filesystem::path report = folder / "report.txt";
    std::wstring line = Quoted(driver.wstring()) + L" --report " + Quoted(report.wstring());
    for (const std::wstring& argument : arguments)
        line += L" " + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (redirected) {
        startup.hStdOutput = Inherited(folder / "out.txt");
        startup.hStdError = Inherited(folder / "err.txt");
    }
    PROCESS_INFORMATION process{};
    TRun run;
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, redirected, 0,
                                          nullptr, nullptr, &startup, &process);
    if (redirected) {
        ::CloseHandle(startup.hStdOutput);
        ::CloseHandle(startup.hStdError);
    }
    if (!started) {
        ADD_FAILURE() << "the driver did not start";
        return run;
    }
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    ::GetExitCodeProcess(process.hProcess, &run.ExitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.Report = Text(ReadFile(report));
    if (redirected) {
        run.Out = Text(ReadFile(folder / "out.txt"));
        run.Err = Text(ReadFile(folder / "err.txt"));
    }
    return run;
}

// The language the driver's texts are in, for as long as it lives.
class TLanguageVariable {
public:
    explicit TLanguageVariable(const char* language) { _putenv_s("KZ3_LANGUAGE", language); }
    ~TLanguageVariable() { _putenv_s("KZ3_LANGUAGE", "ja"); }
    TLanguageVariable(const TLanguageVariable&) = delete;
    TLanguageVariable& operator=(const TLanguageVariable&) = delete;
};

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
    // Nor the one that reads a drop.
    const std::size_t paint = run.Report.find("paint comdlg32 0 shell32 0\n");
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
    const TRun run = RunDriver({L"--click", L"Button1", L"--close", L"button"}, false,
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

// A window program started from a shortcut has no console: what the command line answers comes
// in a box under the program's title, information for the help and the version, an error for a
// mistake, with the exit codes of the Linux build.
TEST(EditorProcessWin32, WithoutAConsoleTheCommandLineAnswersInABox) {
    // Started by a program without a console, as Explorer is (Wine gives the test one, and would
    // hand it down).
    ::FreeConsole();
    const struct {
        std::vector<std::wstring> Arguments;
        DWORD ExitCode;
        std::string Box; // the start of the report's line for it
    } cases[] = {
        {{L"--", L"--help"}, 0, "box 64 カザミドリ３ Editor|使い方: kz3editor [FILE]\n"},
        {{L"--", L"/?"}, 0, "box 64 カザミドリ３ Editor|使い方: kz3editor [FILE]\n"},
        {{L"--", L"--version"}, 0, "box 64 カザミドリ３ Editor|kz3editor "},
        {{L"--", L"--bogus"},
         2,
         "box 16 カザミドリ３ Editor|kz3editor: 不明なオプションです: '--bogus'（kz3editor --help "
         "を参照）\nreleased"},
        {{L"--", L"AV1.DAT", L"AV2.DAT"},
         2,
         "box 16 カザミドリ３ Editor|kz3editor: 引数が多すぎます: 開くセーブデータは一つです"},
        // A lone surrogate: no UTF-8 spells it, so no file can be opened by that name.
        {{L"--", L"AV\xD800.DAT"},
         2,
         "box 16 カザミドリ３ Editor|kz3editor: ファイル名として使えない引数があります: UTF-16 "
         "として不正な文字を含みます（kz3editor --help を参照）\nreleased"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Narrow(c.Arguments.back()));
        const TRun run = RunDriver(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Report.rfind(c.Box, 0), 0u) << run.Report;
        EXPECT_EQ(run.Report.find("\nbox "), std::string::npos) << run.Report;
        EXPECT_EQ(run.Report.find("shown "), std::string::npos) << run.Report;
    }
}

// Redirected to files, the answers are the Linux build's bytes: UTF-8, a line feed alone at each
// line's end, the help and the version on standard output, a mistake on standard error, no box.
TEST(EditorProcessWin32, RedirectedTheAnswersArriveAsUtf8InEitherLanguage) {
    const struct {
        const char* Language;
        std::vector<std::wstring> Arguments;
        DWORD ExitCode;
        std::string Out; // its start
        std::string Err; // all of it
    } cases[] = {
        {"ja",
         {L"--help"},
         0,
         "使い方: kz3editor [FILE]\nゲーム「カザミドリ３」のセーブデータ (AV?.DAT) "
         "を編集します。FILE を指定すると、起動時に\n",
         ""},
        {"en",
         {L"/?"},
         0,
         "Usage: kz3editor [FILE]\nEdits a save file (AV?.DAT) of the game Kazamidori 3 "
         "(カザミドリ３). With FILE, the\n",
         ""},
        {"ja", {L"--version"}, 0, "kz3editor ", ""},
        {"ja",
         {L"--bogus"},
         2,
         "",
         "kz3editor: 不明なオプションです: '--bogus'（kz3editor --help を参照）\n"},
        {"en", {L"--bogus"}, 2, "", "kz3editor: unknown option '--bogus' (see kz3editor --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + win32::Narrow(c.Arguments.back()));
        const TLanguageVariable language(c.Language);
        std::vector<std::wstring> arguments{L"--"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TRun run = RunDriver(arguments, true);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Out.rfind(c.Out, 0), 0u) << run.Out;
        EXPECT_EQ(run.Out.empty(), c.Out.empty()) << run.Out;
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_EQ(run.Out.find('\r'), std::string::npos);
        if (!run.Out.empty()) {
            EXPECT_EQ(run.Out.back(), '\n');
        }
        EXPECT_EQ(run.Report.find("box "), std::string::npos) << run.Report;
    }
}

// The help describes the Windows build: its help word, the language from Windows' display
// language, the copies and where they go, and none of the Linux build's locale variables or Qt's
// options.
TEST(EditorProcessWin32, TheHelpIsTheWindowsBuilds) {
    const struct {
        const char* Language;
        const wchar_t* Word;
        std::vector<std::string> Says;
    } cases[] = {
        {"ja",
         L"--help",
         {"--help、/?", "Windows の表示言語", "KZ3_LANGUAGE=ja|en", "--no-backup",
          "%LOCALAPPDATA%\\kz3editor\\backups"}},
        {"en",
         L"/?",
         {"--help, /?", "Windows'", "display language: Japanese", "KZ3_LANGUAGE=ja|en",
          "--no-backup", "%LOCALAPPDATA%\\kz3editor\\backups"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        const TLanguageVariable language(c.Language);
        const TRun run = RunDriver({L"--", c.Word}, true);
        EXPECT_EQ(run.ExitCode, 0u);
        for (const std::string& said : c.Says)
            EXPECT_NE(run.Out.find(said), std::string::npos) << said << " in\n" << run.Out;
        for (const char* linux : {"LC_ALL", "LC_MESSAGES", "LANG)", "LANGUAGE、", "LANGUAGE,", "Qt",
                                  "QT_QPA_PLATFORM", "QT_STYLE_OVERRIDE"})
            EXPECT_EQ(run.Out.find(linux), std::string::npos) << linux << " in\n" << run.Out;
    }
}

// Started from a console, the help is written there as UTF-16, so the Japanese reads right
// whatever the console's code page.
TEST(EditorProcessWin32, StartedFromAConsoleTheHelpIsWrittenThere) {
    // A console of its own, whatever Wine gave the test.
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    const TRun run = RunDriver({L"--", L"--help"});
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    ::GetConsoleScreenBufferInfo(console, &buffer);
    std::wstring shown(static_cast<std::size_t>(buffer.dwSize.X) * buffer.dwSize.Y, L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), {0, 0},
                                  &read);
    ::CloseHandle(console);
    ::FreeConsole();
    shown.resize(read);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_NE(shown.find(L"使い方: kz3editor [FILE]"), std::wstring::npos) << win32::Narrow(shown);
    EXPECT_NE(shown.find(L"ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を編集します。"),
              std::wstring::npos)
        << win32::Narrow(shown);
    EXPECT_EQ(run.Report.find("box "), std::string::npos) << run.Report;
}

} // namespace
