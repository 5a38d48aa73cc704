// The one way a text takes its values: %1 … %9 by number, put in by our own code.

#include "Placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(Placeholders, EachNumberTakesItsValueWhereverItStands) {
    struct TCase {
        const char* Pattern;
        std::initializer_list<std::string_view> Values;
        const char* Filled;
    };
    const TCase cases[] = {
        {"%1: %2", {"a", "b"}, "a: b"},
        {"%2 does not go with %1", {"--json", "set-cash"}, "set-cash does not go with --json"},
        {"%1: %2 (see %1 --help)", {"kz3save", "x"}, "kz3save: x (see kz3save --help)"},
        {"%1年%2月%3日：", {"005", "04", "01"}, "005年04月01日："},
        {"none %3 here", {"a"}, "none  here"}, // a number with no value gives nothing
        {"%1", {"%2 and %1"}, "%2 and %1"},    // a value is not read again
        {"%12", {"a", "b"}, "a2"},             // one digit names the value
        {"100% %0 %", {"a"}, "100% %0 %"},     // any other % is left as it is
        {"", {"a"}, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Fill(c.Pattern, c.Values), c.Filled) << c.Pattern;
}

TEST(Placeholders, ZeroPaddedIsPrintfsZeroFilledWidth) {
    EXPECT_EQ(ZeroPadded(5, 3), "005");
    EXPECT_EQ(ZeroPadded(0, 2), "00");
    EXPECT_EQ(ZeroPadded(1234, 3), "1234");
    EXPECT_EQ(ZeroPadded(-5, 3), "-05");
    EXPECT_EQ(ZeroPadded(-1, 2), "-1");
    EXPECT_EQ(ZeroPadded(-32768, 3), "-32768");
}

} // namespace
