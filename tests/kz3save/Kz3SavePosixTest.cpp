// What only Linux has: FIFOs and devices named as saves, and the game found through a Wine
// prefix's registry and /proc.

#include "CopyFolder.h"
#include "ProgramRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A process whose program file is named as the game's, ended by its id when the test ends.
class TGameProcess {
public:
    explicit TGameProcess(const fs::path& folder) {
        const fs::path program = folder / "kz3.exe";
        fs::copy_file("/bin/sleep", program);
        Pid = ::fork();
        if (Pid == 0) {
            ::execl(program.c_str(), program.c_str(), "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~TGameProcess() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }
    TGameProcess(const TGameProcess&) = delete;
    TGameProcess& operator=(const TGameProcess&) = delete;

private:
    pid_t Pid = -1;
};

// Neither is opened at all, so nothing waits for a writer and nothing is read from or written to
// them; each gets its reason.
TEST(Kz3SavePosix, AFifoOrADeviceIsRefusedWithoutWaiting) {
    const TTempDir folder;
    const fs::path fifo = folder / "AV1.DAT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> environment{
        {"HOME", folder.Path().string()}, {"WINEPREFIX", (folder / "none").string()}};
    for (const std::string& name : {fifo.string(), std::string("/dev/null")}) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"show", name},
              {"set-cash", "5", name},
              {"remove-loan", "1", "--dry-run", name}}) {
            SCOPED_TRACE(arguments.front() + " " + name);
            const TProgramRun run = RunProgram(KZ3SAVE_PROGRAM, arguments, environment);
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err, "kz3save: " + name +
                                   ": is not a regular file (a FIFO, a device or a socket), not a "
                                   "save\n");
        }
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// While the game runs, kz3save writes nothing unless told to: the game's next save would
// overwrite the change. The game is a process of the program its registered command names, in
// the Wine prefix that registers it; here a prefix of the test's own and a process named so.
TEST(Kz3SavePosix, WhileTheGameRunsAWriteIsRefusedUnlessForced) {
    const TTempDir folder;
    const fs::path prefix = folder / "prefix";
    fs::create_directories(prefix / "drive_c/KZ3/USR");
    const std::string hive = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                             "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] "
                             "1700000000\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n";
    WriteFile(prefix / "system.reg", TBytes(hive.begin(), hive.end()));
    const TBytes save = TSaveBuilder().Bytes;
    const fs::path file = folder / "AV1.DAT";
    WriteFile(file, save);
    const std::vector<std::pair<std::string, std::string>> environment{
        {"HOME", folder.Path().string()}, {"WINEPREFIX", prefix.string()}};
    const auto run = [&](const std::vector<std::string>& arguments) {
        return RunProgram(KZ3SAVE_PROGRAM, arguments, environment);
    };

    // Registered but not running.
    const TProgramRun before = run({"set-cash", "1", file.string()});
    EXPECT_EQ(before.ExitCode, 0) << before.Err;
    WriteFile(file, save);

    const TGameProcess game(folder.Path());
    // The process may take a moment to show under its program's name.
    TProgramRun refused;
    for (int attempt = 0; attempt < 50; ++attempt) {
        refused = run({"set-cash", "777", file.string(), file.string()});
        if (refused.ExitCode != 0)
            break;
        WriteFile(file, save);
        ::usleep(100000);
    }
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Out, "");
    // Said once, however many files.
    EXPECT_EQ(refused.Err, "kz3save: the game is running, and its next save would overwrite the "
                           "change: nothing written (close the game, or give --force)\n");
    EXPECT_TRUE(ReadFile(file) == save);
    const TProgramRun japanese = run({"--language", "ja", "set-cash", "777", file.string()});
    EXPECT_EQ(japanese.ExitCode, 1);
    EXPECT_EQ(japanese.Err,
              "kz3save: カザミドリ３が起動中です。ゲームが次にセーブすると、この変更は"
              "上書きされます。何も書き込んでいません（ゲームを終了するか、--force "
              "を指定してください）\n");
    EXPECT_TRUE(ReadFile(file) == save);

    // A look, or a dry run, writes nothing and needs no refusal.
    EXPECT_EQ(run({"show", file.string()}).ExitCode, 0);
    EXPECT_EQ(run({"set-cash", "--dry-run", "777", file.string()}).ExitCode, 0);
    EXPECT_TRUE(ReadFile(file) == save);

    const TProgramRun forced = run({"set-cash", "--force", "777", file.string()});
    EXPECT_EQ(forced.ExitCode, 0) << forced.Err;
    TBytes expected = save;
    PutI32(expected, 5044, 777);
    EXPECT_TRUE(ReadFile(file) == expected);
}

// Without a language of its own the program follows the locale as gettext reads it: Japanese
// under C and POSIX and where none is set, as the editor was designed; English for any other.
TEST(Kz3SavePosix, TheLocaleChoosesTheLanguageAndTheCLocaleIsJapanese) {
    const std::string japanese = "使い方: kz3save", english = "Usage: kz3save";
    struct TCase {
        const char* LcAll;
        const char* Language;
        const char* Lang;
        std::string Begins;
    };
    const TCase cases[] = {
        {"C", "", "", japanese},
        {"C.UTF-8", "en_US", "en_US.UTF-8", japanese}, // LANGUAGE means nothing under C
        {"POSIX", "", "", japanese},
        {"", "", "", japanese},
        {"", "", "ja_JP.UTF-8", japanese},
        {"", "", "en_US.UTF-8", english},
        {"de_DE.UTF-8", "", "", english},
        {"en_US.UTF-8", "ja", "", japanese},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.LcAll) + " / " + c.Language + " / " + c.Lang);
        const TProgramRun run = RunProgram(KZ3SAVE_PROGRAM, {"--help"},
                                           {{"LC_ALL", c.LcAll},
                                            {"LC_MESSAGES", ""},
                                            {"LANGUAGE", c.Language},
                                            {"LANG", c.Lang},
                                            {"KZ3_LANGUAGE", ""}});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out.rfind(c.Begins, 0), 0u) << run.Out;
    }
    // And the refusal of a mistake, under C.
    const TProgramRun refused =
        RunProgram(KZ3SAVE_PROGRAM, {"frobnicate"}, {{"LC_ALL", "C"}, {"KZ3_LANGUAGE", ""}});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Err, "kz3save: 不明なコマンドです: 'frobnicate'（kz3save --help を参照）\n");
}

// A data folder that cannot take a copy: one without write permission (which binds all but
// root), and /proc, which takes no new folder from anyone.
TEST(Kz3SavePosix, AReadOnlyBackupFolderRefusesTheWriteAndLeavesTheSave) {
    const TTempDir folder;
    const fs::path save = folder / "AV1.DAT";
    const TBytes bytes = TSaveBuilder().Bytes;
    WriteFile(save, bytes);
    const fs::path readOnly = folder / "data";
    fs::create_directories(readOnly / "kz3editor" / "backups");
    fs::permissions(readOnly / "kz3editor" / "backups",
                    fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<fs::path> data{"/proc/self"};
    if (::geteuid() != 0)
        data.push_back(readOnly);
    for (const fs::path& home : data) {
        SCOPED_TRACE(home.string());
        const std::vector<std::pair<std::string, std::string>> environment{
            {"HOME", folder.Path().string()},
            {"XDG_DATA_HOME", home.string()},
            {"WINEPREFIX", (folder / "none").string()},
            {"LC_ALL", "C.UTF-8"}};
        const TProgramRun run =
            RunProgram(KZ3SAVE_PROGRAM, {"set-cash", "9", save.string()}, environment);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("--no-backup"), std::string::npos) << run.Err;
        EXPECT_TRUE(ReadFile(save) == bytes);
    }
    fs::permissions(readOnly / "kz3editor" / "backups", fs::perms::owner_all);
}

// The bytes of the names as they are: the copies' folder takes them, path.txt holds them, and
// the copy goes back into the very file.
TEST(Kz3SavePosix, ASaveWhoseNameIsNotUtf8GetsItsCopiesAndCanBePutBack) {
    const TTempDir folder;
    const fs::path games = folder / "\xff\xfeUSR";
    fs::create_directory(games);
    const fs::path save = games / "AV\xe9.DAT";
    const TBytes bytes = TSaveBuilder().Bytes;
    WriteFile(save, bytes);
    const std::vector<std::pair<std::string, std::string>> environment{
        {"HOME", folder.Path().string()},
        {"XDG_DATA_HOME", (folder / "data").string()},
        {"WINEPREFIX", (folder / "none").string()},
        {"LC_ALL", "C.UTF-8"}};
    ASSERT_EQ(RunProgram(KZ3SAVE_PROGRAM, {"set-cash", "9", save.string()}, environment).ExitCode,
              0);
    const std::vector<fs::path> copies = CopiesOf(save, folder / "data" / "kz3editor" / "backups");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == bytes);
    EXPECT_EQ(copies[0].parent_path().filename().string().rfind("\xff\xfeUSR_AV\xe9.DAT_", 0), 0u);
    const TBytes path = ReadFile(copies[0].parent_path() / "path.txt");
    EXPECT_EQ(std::string(path.begin(), path.end()), save.string() + "\n");
    const TProgramRun restore =
        RunProgram(KZ3SAVE_PROGRAM, {"restore", copies[0].string(), save.string()}, environment);
    EXPECT_EQ(restore.ExitCode, 0) << restore.Err;
    EXPECT_TRUE(ReadFile(save) == bytes);
}

} // namespace
