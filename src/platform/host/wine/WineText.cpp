#include "WineText.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace wine {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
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
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    std::size_t more = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        more = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        more = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        more = 3;
    else
        return 0xFFFD;
    constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    char32_t c = lead & (0x3F >> more);
    if (text.size() - pos < more)
        return 0xFFFD;
    for (std::size_t i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < Least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    pos += more;
    return c;
}

std::u16string Utf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        AppendUtf16(units, DecodeUtf8(utf8, pos));
    return units;
}

namespace {

// The character at units[at] (at advanced past it); a lone surrogate is given as it is.
char32_t NextCharacter(std::u16string_view units, std::size_t& at) {
    const char16_t unit = units[at++];
    if (unit >= 0xD800 && unit < 0xDC00 && at < units.size() && units[at] >= 0xDC00 &&
        units[at] < 0xE000)
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[at++] - 0xDC00);
    return unit;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

std::string Utf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        const char32_t c = NextCharacter(units, at);
        AppendUtf8(out, IsSurrogate(c) ? 0xFFFD : c);
    }
    return out;
}

namespace {

// glibc's C.UTF-8 carries Unicode's simple case mappings whatever the user's own locale is;
// lowering the upper case of a character gives its simple case folding (the Kelvin sign is 'k',
// final sigma is sigma). Without that locale, only ASCII letters fold.
char32_t FoldedCharacter(char32_t c) {
    static const locale_t mappings = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (mappings == locale_t{})
        return c;
    return static_cast<char32_t>(
        ::towlower_l(::towupper_l(static_cast<wint_t>(c), mappings), mappings));
}

} // namespace

std::u16string CaseFolded(std::u16string_view units) {
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        const char32_t c = NextCharacter(units, at);
        if (c < 0x80) {
            out += static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            continue;
        }
        AppendUtf16(out, IsSurrogate(c) ? c : FoldedCharacter(c));
    }
    return out;
}

} // namespace wine
