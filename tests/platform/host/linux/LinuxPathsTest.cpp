// Paths on Linux: '/' alone separates, a backslash is part of a name, and a name is its bytes.

#include "Paths.h"
#include "Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(PathsTest, ExtractFileNameTakesWhatFollowsTheLastSlash) {
    const struct {
        std::string Path;
        std::string Name;
    } cases[] = {
        {"/home/player/.wine/drive_c/KZ3/USR/AV1.DAT", "AV1.DAT"},
        {"AV2.DAT", "AV2.DAT"},
        {"/AV3.DAT", "AV3.DAT"},
        {"/home/player/USR/", ""},
        {"/home/player/C:\\KZ3\\AV4.DAT", "C:\\KZ3\\AV4.DAT"},
        {"/home/プレイヤー/セーブ.DAT", "セーブ.DAT"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    }
}

// A name that is not UTF-8 names its own file: nothing on the way decodes it.
TEST(PathsTest, ArgumentsAndAbsolutePathsKeepTheBytesAsGiven) {
    char program[] = "kz3editor";
    char latin[] = "AV\xff.DAT";
    char* argv[] = {program, latin, nullptr};
    EXPECT_EQ(ProgramArguments(2, argv), (std::vector<std::string>{"AV\xff.DAT"}));

    const std::string here = std::filesystem::current_path().native();
    EXPECT_EQ(AbsolutePath("AV\xff.DAT"), here + "/AV\xff.DAT");
    // No ".." is taken away: through a link it names another folder than it seems to.
    EXPECT_EQ(AbsolutePath("link/../AV1.DAT"), here + "/link/../AV1.DAT");
    EXPECT_EQ(AbsolutePath("/saves/AV\xff.DAT"), "/saves/AV\xff.DAT");
}

TEST(PathsTest, OnlyTheDisplayIsDecoded) {
    EXPECT_EQ(DisplayPath("AV\xff.DAT"), "AV\xef\xbf\xbd.DAT");
    EXPECT_EQ(DisplayPath("/home/プレイヤー/AV1.DAT"), "/home/プレイヤー/AV1.DAT");
}
