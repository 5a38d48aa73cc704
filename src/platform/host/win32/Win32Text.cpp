#include "Win32Text.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace win32 {

namespace {

int Length(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

// The one-byte characters of CP932: ASCII and the half-width katakana. The other single bytes
// (0x80, 0xA0, 0xFD to 0xFF) are mapped by Windows to private-use characters that no save name
// holds, so they count as broken, as they do for the Linux build's iconv.
bool SingleByte(unsigned char byte) {
    return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
}

bool LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int units =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Length(utf8.size()), nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Length(utf8.size()), text.data(), units);
    return text;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), Length(wide.size()), nullptr,
                                            0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string text(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), Length(wide.size()), text.data(), bytes, nullptr,
                          nullptr);
    return text;
}

std::string NarrowExact(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int bytes = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(),
                                            Length(wide.size()), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string text(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), Length(wide.size()),
                          text.data(), bytes, nullptr, nullptr);
    return text;
}

std::wstring DecodeCp932Strict(const char* bytes, std::size_t size) {
    std::wstring text;
    if (bytes == nullptr)
        return text;
    text.reserve(size);
    std::size_t at = 0;
    while (at < size) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (SingleByte(lead)) {
            wchar_t unit = static_cast<wchar_t>(lead);
            if (lead >= 0x80 &&
                ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes + at, 1, &unit, 1) != 1)
                unit = L'\xFFFD';
            text += unit;
            ++at;
            continue;
        }
        wchar_t unit = L'\0';
        // A pair is decoded only when both of its bytes lie within `size`; a second byte that
        // cannot follow the first leaves that byte to be read again as a character of its own.
        if (LeadByte(lead) && at + 1 < size &&
            ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes + at, 2, &unit, 1) == 1) {
            text += unit;
            at += 2;
            continue;
        }
        text += L'\xFFFD';
        ++at;
    }
    return text;
}

} // namespace win32
