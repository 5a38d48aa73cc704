#include "Cp932.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

const std::string GameTitle = "\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A\x82\x52";

QString Decode(const std::string& bytes) {
    return DecodeCp932(bytes.data(), bytes.size());
}

TEST(Cp932Test, GameTitleRoundTrips) {
    EXPECT_EQ(Decode(GameTitle), QString::fromUtf8("カザミドリ３"));
    EXPECT_EQ(EncodeCp932(QString::fromUtf8("カザミドリ３")), GameTitle);
}

TEST(Cp932Test, AsciiIsTheSameBothWays) {
    std::string ascii;
    std::u16string units;
    for (char16_t c = 0; c < 0x80; ++c) {
        ascii += static_cast<char>(c);
        units += c;
    }
    EXPECT_EQ(Decode(ascii), QString::fromStdU16String(units));
    EXPECT_EQ(EncodeCp932(QString::fromStdU16String(units)), ascii);
    // A text that is ASCII up to its last character.
    EXPECT_EQ(Decode("C:\\KZ3\\\x83\x4A"), QString::fromUtf8("C:\\KZ3\\カ"));
    EXPECT_EQ(EncodeCp932(QString::fromUtf8("C:\\KZ3\\カ")), "C:\\KZ3\\\x83\x4A");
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
        EXPECT_EQ(Decode(c.Bytes), QString::fromStdU16String(c.Text));
    }
}

TEST(Cp932Test, LeadByteAtTheEndStaysWithinSize) {
    // The byte after `size` would complete カ if it were read.
    const char bytes[] = "A\x83\x4A";
    EXPECT_EQ(DecodeCp932(bytes, 2), u"A\uFFFD");

    auto exact = std::make_unique<char[]>(2);
    exact[0] = 'A';
    exact[1] = '\x83';
    EXPECT_EQ(DecodeCp932(exact.get(), 2), u"A\uFFFD");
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
        EXPECT_EQ(EncodeCp932(c.Text), c.Bytes);
    }
}

} // namespace
