#pragma once
// The registry, read only, with the ANSI calls the editor uses, over the registry of the game's
// installation (GamePaths.h). Only HKEY_LOCAL_MACHINE is used. Key and value names are compared
// without regard to case. String data is handed out as CP932 bytes with their terminating zero;
// data of other types as its raw bytes.

#include <cstdint>

struct TRegKey;
using HKEY = TRegKey*;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;

extern const HKEY HKEY_LOCAL_MACHINE;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// subKey is CP932 text, path parts separated by '\'.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD samDesired, HKEY* result);
// valueName null or empty asks for the default value. On ERROR_MORE_DATA *dataSize holds the size
// needed and data is left untouched.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegCloseKey(HKEY key);
