// The file name the caption shows, on Windows: after the last backslash, slash or drive colon.

#include "Paths.h"

#include <gtest/gtest.h>

#include <string>

TEST(PathsWin32, ExtractFileNameTakesWhatFollowsTheLastSeparator) {
    const struct {
        std::string Path;
        std::string Name;
    } cases[] = {
        {"C:\\KZ3\\USR\\AV1.DAT", "AV1.DAT"},
        {"C:/KZ3/USR/AV2.DAT", "AV2.DAT"},
        {"C:\\KZ3/USR\\AV3.DAT", "AV3.DAT"},
        {"C:AV4.DAT", "AV4.DAT"},
        {"\\\\server\\share\\AV5.DAT", "AV5.DAT"},
        {"AV6.DAT", "AV6.DAT"},
        {"C:\\KZ3\\USR\\", ""},
        {"C:\\ゲーム\\セーブ.DAT", "セーブ.DAT"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    }
}
