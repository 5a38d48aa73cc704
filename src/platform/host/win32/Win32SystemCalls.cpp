#include "Win32SystemCalls.h"

#include <limits>
#include <windows.h>

namespace win32 {

namespace {
constexpr UINT Cp932 = 932;

int Length(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}
} // namespace

TNativeKey MachineKey() {
    return HKEY_LOCAL_MACHINE;
}

std::int32_t OpenKey(TNativeKey parent, const std::wstring& subKey, TNativeKey* result) {
    HKEY key = nullptr;
    const LONG status =
        ::RegOpenKeyExW(static_cast<HKEY>(parent), subKey.c_str(), 0, KEY_QUERY_VALUE, &key);
    *result = status == ERROR_SUCCESS ? key : nullptr;
    return status;
}

std::int32_t QueryValue(TNativeKey key, const std::wstring& name, std::uint32_t& type,
                        std::vector<std::uint8_t>& data) {
    const auto native = static_cast<HKEY>(key);
    // The value may grow between asking its size and reading it; then ask again.
    for (;;) {
        DWORD kind = REG_NONE;
        DWORD size = 0;
        LONG status = ::RegQueryValueExW(native, name.c_str(), nullptr, &kind, nullptr, &size);
        if (status != ERROR_SUCCESS)
            return status;
        data.assign(size, 0);
        status = ::RegQueryValueExW(native, name.c_str(), nullptr, &kind,
                                    size != 0 ? data.data() : nullptr, &size);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status == ERROR_SUCCESS) {
            data.resize(size);
            type = kind;
        }
        return status;
    }
}

std::int32_t CloseKey(TNativeKey key) {
    return ::RegCloseKey(static_cast<HKEY>(key));
}

std::wstring DecodeCp932(const char* bytes, std::size_t size) {
    if (size == 0)
        return {};
    const int units = ::MultiByteToWideChar(Cp932, 0, bytes, Length(size), nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(Cp932, 0, bytes, Length(size), text.data(), units);
    return text;
}

std::string EncodeCp932(const wchar_t* units, std::size_t size) {
    if (size == 0)
        return {};
    // CP932 holds nothing beyond the 16-bit plane: a surrogate pair is one character and gets one
    // mark, as on Linux; WideCharToMultiByte alone gives one for each half.
    std::wstring text16(units, size);
    for (std::size_t i = 0; i + 1 < text16.size(); ++i) {
        if (text16[i] >= 0xD800 && text16[i] < 0xDC00 && text16[i + 1] >= 0xDC00 &&
            text16[i + 1] < 0xE000)
            text16.replace(i, 2, 1, L'?');
    }
    // No best fit: a character CP932 lacks must not turn into a look-alike, such as a path
    // separator.
    const int length = Length(text16.size());
    const int bytes = ::WideCharToMultiByte(Cp932, WC_NO_BEST_FIT_CHARS, text16.data(), length,
                                            nullptr, 0, "?", nullptr);
    if (bytes <= 0)
        return {};
    std::string text(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(Cp932, WC_NO_BEST_FIT_CHARS, text16.data(), length, text.data(), bytes,
                          "?", nullptr);
    return text;
}

} // namespace win32
