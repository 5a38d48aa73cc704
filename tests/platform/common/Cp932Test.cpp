#include "Cp932.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

const std::string GameTitle = "\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A\x82\x52";

std::string Decode(const std::string& bytes) {
    return DecodeCp932(bytes.data(), bytes.size());
}

// The cases' texts are UTF-16, to name each unit; the functions take UTF-8. A lone surrogate has
// no UTF-8 form and becomes U+FFFD, as the toolkits make it.
std::string Utf8(std::u16string_view units) {
    std::string out;
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            put(0x10000 + ((char32_t{u} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

TEST(Cp932Test, GameTitleRoundTrips) {
    EXPECT_EQ(Decode(GameTitle), std::string("カザミドリ３"));
    EXPECT_EQ(EncodeCp932(std::string("カザミドリ３")), GameTitle);
}

TEST(Cp932Test, AsciiIsTheSameBothWays) {
    std::string ascii;
    std::u16string units;
    for (char16_t c = 0; c < 0x80; ++c) {
        ascii += static_cast<char>(c);
        units += c;
    }
    EXPECT_EQ(Decode(ascii), Utf8(units));
    EXPECT_EQ(EncodeCp932(Utf8(units)), ascii);
    // A text that is ASCII up to its last character.
    EXPECT_EQ(Decode("C:\\KZ3\\\x83\x4A"), std::string("C:\\KZ3\\カ"));
    EXPECT_EQ(EncodeCp932(std::string("C:\\KZ3\\カ")), "C:\\KZ3\\\x83\x4A");
}

TEST(Cp932Test, DecodesBadBytesAsReplacementAndGoesOn) {
    const struct {
        std::string Bytes;
        std::u16string Text;
    } cases[] = {
        {"A\x80"
         "B",
         u"A\uFFFDB"},
        {"\xA0\xFD", u"\uFFFD\uFFFD"},
        {"\x81\x20x", u"\uFFFD x"}, // a lead byte whose second byte cannot follow it
        {"\\~", u"\\~"},
        {"\x95\x5C\x83\x5C", u"表ソ"}, // second bytes equal to '\' belong to the character
        {std::string("A\0B", 3), std::u16string(u"A\0B", 3)},
        {"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(Decode(c.Bytes), Utf8(c.Text));
    }
}

TEST(Cp932Test, LeadByteAtTheEndStaysWithinSize) {
    // The byte after `size` would complete カ if it were read.
    const char bytes[] = "A\x83\x4A";
    EXPECT_EQ(DecodeCp932(bytes, 2), "A\uFFFD");

    auto exact = std::make_unique<char[]>(2);
    exact[0] = 'A';
    exact[1] = '\x83';
    EXPECT_EQ(DecodeCp932(exact.get(), 2), "A\uFFFD");
}

TEST(Cp932Test, EncodesWhatCp932CannotHoldAsQuestionMark) {
    const struct {
        std::u16string Text;
        std::string Bytes;
    } cases[] = {
        {u"a\u20ACb", "a?b"},
        {u"한글", "??"},
        {u"x😀y", "x?y"}, // one mark for the surrogate pair
        {{char16_t{0xD800}, u'z'}, "?z"},
        {u"表\\", "\x95\x5C\\"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {u"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(EncodeCp932(Utf8(c.Text)), c.Bytes);
    }
}

} // namespace
