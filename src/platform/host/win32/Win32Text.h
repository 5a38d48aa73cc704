#pragma once
// Texts on the Win32 side: the editor's texts are UTF-8, the window's are UTF-16 (the wide calls),
// so the window reads right whatever the system's code page is.

#include <cstddef>
#include <string>
#include <string_view>

namespace win32 {

// Invalid UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view wide);
// The same for a name that must come back as itself: empty when the text holds a lone surrogate,
// which UTF-8 cannot carry (Narrow would put U+FFFD, another name, in its place).
std::string NarrowExact(std::wstring_view wide);

// The save's name: exactly `size` bytes of CP932. A byte or pair that is no CP932 character
// becomes U+FFFD and decoding goes on with the next byte; nothing past `size` is read.
std::wstring DecodeCp932Strict(const char* bytes, std::size_t size);

} // namespace win32
