/*
 * Checks how Windows paths and the prefix setting turn into host paths. The fixture builds a small
 * Wine prefix in a temporary folder, with symlinks under dosdevices as its drives, and points
 * WINEPREFIX at it, so MapWindowsPath has real folders and links to resolve. Its tests compare the
 * mapped path for drives that lead to a folder and for text that merely gets its backslashes
 * turned. The last two tests set the environment themselves, without the fixture.
 */
#include "WinePaths.h"

#include "ScopedEnv.h"
#include "TestFiles.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

class WinePathsTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Prefix / "drive_c/KZ3/Usr");
        fs::create_directories(Prefix / "drive_c/Case/USR");
        fs::create_directories(Prefix / "drive_c/Case/usr");
        fs::create_directories(Prefix / "drive_c/表/USR");
        fs::create_directories(Prefix / "dosdevices");
        // The target is relative to dosdevices, where the link lies, so it leads to drive_c in the
        // same prefix.
        fs::create_directory_symlink("../drive_c", Prefix / "dosdevices/c:");
        fs::create_directory_symlink("/", Prefix / "dosdevices/z:");
        WriteFile(Prefix / "not-a-folder", {});
        fs::create_symlink("../not-a-folder", Prefix / "dosdevices/e:");
        // canonical fails on a missing path, so this follows the folders' creation. It also
        // resolves links in the temporary folder's own path, as the results are compared as text.
        DriveC = fs::canonical(Prefix / "drive_c");
    }

    // The order of these members matters: Prefix is built from Temp, and Env from Prefix.
    TTempDir Temp;
    fs::path Prefix = Temp / "prefix";
    TScopedEnv Env{"WINEPREFIX", Prefix.string()};
    fs::path DriveC;
};

TEST_F(WinePathsTest, DriveLinkLeadsToTheFolderWhateverTheCase) {
    const struct {
        std::string Windows;
        std::string Under; // below drive_c
    } cases[] = {
        {"C:\\kz3\\usr", "KZ3/Usr"},
        {"c:\\KZ3\\USR", "KZ3/Usr"},
        {"C:\\KZ3\\Usr\\", "KZ3/Usr"},
        {"C:/kz3/usr", "KZ3/Usr"},
        {"C:\\Case\\usr", "Case/usr"}, // the exact name wins over one that differs in case
        {"C:\\case\\USR", "Case/USR"},
        {"C:\\\x95\x5C\\usr", "表/USR"}, // 表 ends in the byte of '\'
        {"C:\\kz3\\Missing\\usr", "KZ3/Missing/usr"},
        {"C:\\KZ3\\Usr\\KZ3.EXE", "KZ3/Usr/KZ3.EXE"},
        {"C:", ""},
        {"C:\\", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Windows);
        // Appending an empty path would add a trailing slash, which the result for a bare "C:"
        // does not have.
        const fs::path expected = c.Under.empty() ? DriveC : DriveC / c.Under;
        EXPECT_EQ(MapWindowsPath(c.Windows), expected.string());
    }
}

TEST_F(WinePathsTest, RootDriveWalksTheWholeTree) {
    EXPECT_EQ(MapWindowsPath("Z:\\"), "/");

    std::string windows = "Z:";
    // relative_path drops the leading slash, so each part is one name: /tmp/a gives Z:\TMP\A.
    for (const fs::path& part : DriveC.relative_path()) {
        std::string upper = part.string();
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        windows += "\\" + upper;
    }
    // canonical throws when the path does not exist, so a name left in the wrong case fails the
    // test.
    EXPECT_EQ(fs::canonical(MapWindowsPath(windows)), DriveC);
}

TEST_F(WinePathsTest, TextWithoutAUsableDriveIsOnlyConverted) {
    const struct {
        std::string Windows;
        std::string_view Mapped;
    } cases[] = {
        {"USR", "USR"},
        {"KZ3\\USR", "KZ3/USR"},
        {"D:\\Games\\KZ3", "D:/Games/KZ3"}, // no link for d:
        {"E:\\KZ3", "E:/KZ3"},              // e: leads to a file
        {"\\\\server\\share\\KZ3", "//server/share/KZ3"},
        {"1:\\x", "1:/x"},
        {":", ":"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Windows);
        EXPECT_EQ(MapWindowsPath(c.Windows), c.Mapped);
    }
}

TEST(WinePathsNoPrefixTest, DriveWithoutPrefixIsOnlyConverted) {
    TTempDir temp;
    // The folder "none" is not created, so there is no dosdevices to look in.
    TScopedEnv env("WINEPREFIX", (temp / "none").string());
    EXPECT_EQ(MapWindowsPath("C:\\KZ3\\USR"), "C:/KZ3/USR");
}

TEST(WinePrefixTest, FallsBackToDotWineInHome) {
    TScopedEnv home("HOME", "/home/someone");
    const struct {
        std::optional<std::string> Variable;
        std::string_view Prefix;
    } cases[] = {
        {std::nullopt, "/home/someone/.wine"},
        {"", "/home/someone/.wine"},
        {"/opt/games/", "/opt/games"},
        {"/opt/games", "/opt/games"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Variable.value_or("(unset)"));
        TScopedEnv env("WINEPREFIX", c.Variable);
        EXPECT_EQ(WinePrefix(), c.Prefix);
    }
}

} // namespace
