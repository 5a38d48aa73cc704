// The file name the caption shows, on Linux: '/' alone separates; a backslash is part of a name.

#include "Paths.h"

#include <gtest/gtest.h>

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
