// CP932 through the system's own tables (MultiByteToWideChar with code page 932), the same on any
// system code page.
#include "Cp932.h"

#include "Win32SystemCalls.h"
#include "Win32Text.h"

std::string DecodeCp932(const char* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0)
        return {};
    return win32::Narrow(win32::DecodeCp932Strict(bytes, size));
}

std::string EncodeCp932(std::string_view utf8) {
    const std::wstring wide = win32::Widen(utf8);
    return win32::EncodeCp932(wide.data(), wide.size());
}
