#pragma once
// How RegQueryValueExA hands a value out, the same over the Wine prefix's hive and over the real
// registry: string data (held as UTF-16LE) as CP932 bytes that always end in their zero, other
// data as its raw bytes. No data buffer asks only for the size; one too small gets
// ERROR_MORE_DATA with the size needed in *dataSize and is left untouched.

#include "Registry.h"

#include <cstddef>
#include <string>
#include <string_view>

// The rights RegOpenKeyExA refuses over either registry, which is only ever read: KEY_SET_VALUE,
// KEY_CREATE_SUB_KEY, KEY_CREATE_LINK, DELETE, WRITE_DAC, WRITE_OWNER, GENERIC_ALL and
// GENERIC_WRITE.
inline constexpr DWORD WriteRights =
    0x0002 | 0x0004 | 0x0020 | 0x00010000 | 0x00040000 | 0x00080000 | 0x10000000 | 0x40000000;

// What RegOpenKeyExA refuses before it looks for the key, over either registry: nowhere to put
// the key (else *result is cleared first), or a parent key that is not open. ERROR_SUCCESS when
// they hold.
inline LONG CheckOpenArguments(HKEY* result, bool parentOpen) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return parentOpen ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// What RegQueryValueExA refuses of its arguments, over either registry: a reserved word, or a
// data buffer without its size. ERROR_SUCCESS when they hold.
inline LONG CheckQueryArguments(const DWORD* reserved, const BYTE* data, const DWORD* dataSize) {
    return reserved != nullptr || (data != nullptr && dataSize == nullptr) ? ERROR_INVALID_PARAMETER
                                                                           : ERROR_SUCCESS;
}

// CP932 bytes of UTF-16 text, without a zero; each back end converts by its own tables.
using TCp932Encoder = std::string (*)(std::u16string_view units);

LONG HandOutValue(DWORD valueType, const BYTE* raw, std::size_t rawSize, TCp932Encoder encode,
                  DWORD* type, BYTE* data, DWORD* dataSize);
