#pragma once
// Shift-JIS (Windows code page 932) texts, converted with iconv where they are not plain ASCII.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>

// Decodes exactly `size` bytes. A byte sequence that is not CP932 becomes U+FFFD; decoding never
// reads past `size`.
QString DecodeCp932(const char* bytes, std::size_t size);

// Encodes to CP932 bytes, without a terminating zero. A character CP932 cannot hold becomes '?'.
std::string EncodeCp932(QStringView text);
