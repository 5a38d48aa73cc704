#pragma once
// The small text rules the readers of Wine's and the launchers' files share: hex digits, UTF-8
// and UTF-16, and the case folding by which Windows names are compared.

#include <cstddef>
#include <string>
#include <string_view>

namespace wine {

// The value of a hex digit, or -1 for any other character.
int HexValue(char c);
inline bool IsHexDigit(char c) {
    return HexValue(c) >= 0;
}

// `c` (at most U+10FFFF) as UTF-8, appended to `out`.
void AppendUtf8(std::string& out, char32_t c);
// `c` as one or two UTF-16 units, appended to `out`.
void AppendUtf16(std::u16string& out, char32_t c);

// One UTF-8 character at text[pos] (pos advanced past it); a malformed sequence gives U+FFFD and
// moves on by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Whole texts converted; a malformed UTF-8 sequence or a lone surrogate becomes U+FFFD.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view units);

// Unicode's simple case folding of each character, as Windows and Wine compare names regardless
// of case; the same for every user, whatever the locale.
std::u16string CaseFolded(std::u16string_view units);

} // namespace wine
