// Paths on Linux as the window takes and shows them: the arguments keep their bytes, and only the
// display decodes them.

#include "Application.h"
#include "Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A name that is not UTF-8 names its own file: nothing on the way decodes it.
TEST(PathsTest, ArgumentsKeepTheBytesAsGiven) {
    char program[] = "kz3editor";
    char latin[] = "AV\xff.DAT";
    char* argv[] = {program, latin, nullptr};
    EXPECT_EQ(ProgramArguments(2, argv), (std::vector<std::string>{"AV\xff.DAT"}));
}

TEST(PathsTest, OnlyTheDisplayIsDecoded) {
    EXPECT_EQ(DisplayPath("AV\xff.DAT"), "AV\xef\xbf\xbd.DAT");
    EXPECT_EQ(DisplayPath("/home/プレイヤー/AV1.DAT"), "/home/プレイヤー/AV1.DAT");
}
