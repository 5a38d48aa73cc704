// Paths on Linux, in the host without Qt: '/' alone separates, a backslash is part of a name, and
// a name is its bytes.

#include "Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
TEST(PathsTest, AbsolutePathsKeepTheBytesAsGiven) {
    const std::string here = std::filesystem::current_path().native();
    EXPECT_EQ(AbsolutePath("AV\xff.DAT"), here + "/AV\xff.DAT");
    // No ".." is taken away: through a link it names another folder than it seems to.
    EXPECT_EQ(AbsolutePath("link/../AV1.DAT"), here + "/link/../AV1.DAT");
    EXPECT_EQ(AbsolutePath("/saves/AV\xff.DAT"), "/saves/AV\xff.DAT");
}
