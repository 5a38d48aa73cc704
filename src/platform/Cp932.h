#pragma once
// Shift-JIS (Windows code page 932) texts, to and from the editor's UTF-8, as the ANSI calls of a
// Japanese Windows convert them whatever the system's code page is.

#include <cstddef>
#include <string>
#include <string_view>

// Decodes exactly `size` bytes into UTF-8. A byte or pair that is no CP932 character becomes
// U+FFFD and decoding goes on with the next byte; nothing past `size` is read.
std::string DecodeCp932(const char* bytes, std::size_t size);

// Encodes UTF-8 text to CP932 bytes, without a terminating zero. A character CP932 cannot hold
// becomes '?'.
std::string EncodeCp932(std::string_view utf8);
