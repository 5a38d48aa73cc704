// The window's starting folder when no WINEPREFIX names the prefix: found among the launchers'.

#include "EditorFixture.h"
#include "OpenDialog.h"
#include "WinePaths.h"

#include <QByteArray>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class TGamePrefixWindowTest : public TEditorTest {
protected:
    void SetUp() override {
        TEditorTest::SetUp();
        OldHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(Home.string()));
        qunsetenv("WINEPREFIX");
    }
    void TearDown() override {
        TEditorTest::TearDown();
        qputenv("HOME", OldHome);
        UseWinePrefix({});
    }

    // A prefix with drive C: holding both games' save folders, whose hive was changed at
    // `changed` and, given a program path, registers the game there.
    void MakePrefix(const fs::path& prefix, const char* program, std::time_t changed) {
        fs::create_directories(prefix / "drive_c/Games/KZ3/USR");
        fs::create_directories(prefix / "drive_c/Old/USR");
        fs::create_directories(prefix / "dosdevices");
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
        std::string hive = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
        if (program != nullptr)
            hive += "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n"
                    "@=\"" +
                    std::string(program) + "\"\n";
        WriteFile(prefix / "system.reg", TBytes(hive.begin(), hive.end()));
        const timespec times[2] = {{changed, 0}, {changed, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (prefix / "system.reg").c_str(), times, 0), 0);
    }

    TTempDir HomeDir;
    fs::path Home = HomeDir.Path();
    QByteArray OldHome;
};

TEST_F(TGamePrefixWindowTest, TheDialogStartsInTheSaveFolderOfTheNewestPrefixWithTheGame) {
    // ~/.wine is newest but lacks the game; of the two that have it, Lutris's is newer. Each
    // has both save folders, so reading one prefix and mapping through another would show.
    MakePrefix(Home / ".wine", nullptr, 1700000300);
    MakePrefix(Home / "Games/kazamidori-3", "C:\\\\Games\\\\KZ3\\\\KZ3.EXE", 1700000200);
    MakePrefix(Home / ".local/share/bottles/bottles/Old", "C:\\\\Old\\\\KZ3.EXE", 1700000100);
    StartEditor();
    EXPECT_EQ(fs::path(DialogStartsIn().toStdString()),
              fs::canonical(Home / "Games/kazamidori-3/drive_c/Games/KZ3/USR"));
}

} // namespace
