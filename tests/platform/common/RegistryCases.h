#pragma once
// What the registry calls (Registry.h) must do on every system, whatever holds the values: the
// Wine prefix's hive on Linux, the real registry on Windows. Each test file fills its registry
// its own way and then runs these checks.

#include "Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace registrycases {

inline const char* const CommandKey = "Software\\CLASSES\\KAZAMIDORI\\shell\\open\\command";

struct TStartup {
    bool Opened = false;
    LONG Query = -1;
    std::string Text;
};

// What the main window's start-up asks of the registry: the key, then its default value into a
// 260-byte buffer, taken up to its first zero. What the window makes of it is tested on the
// window itself.
inline TStartup ReadCommand() {
    TStartup result;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CommandKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return result;
    result.Opened = true;
    char buffer[260];
    DWORD size = sizeof buffer;
    result.Query =
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (result.Query == ERROR_SUCCESS)
        result.Text.assign(buffer, ::strnlen(buffer, size));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    return result;
}

inline HKEY Open(const char* subKey) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    return key;
}

struct TValue {
    const char* Name;
    DWORD Type;
    std::string Data; // as handed out: CP932 with its zero for texts
};

// Each value of HKEY_LOCAL_MACHINE\`subKey` comes out with its type and bytes.
inline void ExpectValues(const char* subKey, const std::vector<TValue>& values) {
    HKEY key = Open(subKey);
    for (const TValue& value : values) {
        SCOPED_TRACE(value.Name);
        char buffer[64];
        DWORD size = sizeof buffer;
        DWORD type = 0xDEAD;
        ASSERT_EQ(RegQueryValueExA(key, value.Name, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                                   &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, value.Type);
        EXPECT_EQ(std::string(buffer, size), value.Data);
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// With the game's command registered as "C:\KZ3\KZ3.EXE": sizes are reported, a buffer too short
// is left as it was, and wrong arguments are refused.
inline void ExpectSizeReportedAndShortBuffersLeftAlone() {
    HKEY key = Open(CommandKey);
    const std::string expected("C:\\KZ3\\KZ3.EXE\0", 15);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, expected.size());
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

    std::string buffer(32, '#');
    size = 14;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr,
                               reinterpret_cast<BYTE*>(buffer.data()), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 15u);
    EXPECT_EQ(buffer, std::string(32, '#'));

    size = 15;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr,
                               reinterpret_cast<BYTE*>(buffer.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 15u);
    EXPECT_EQ(buffer, expected + std::string(17, '#'));

    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr,
                               reinterpret_cast<BYTE*>(buffer.data()), nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, &reserved, nullptr, nullptr, &size),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// With the game's command registered as "x": no result pointer, another root and write rights
// are refused; a key opens relative to another, without regard to case; a closed key is no key.
inline void ExpectHandlesChecked() {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, CommandKey, 0, KEY_QUERY_VALUE, nullptr),
              ERROR_INVALID_PARAMETER);

    // A root this registry does not offer, such as HKEY_CURRENT_USER.
    const auto otherRoot = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001));
    EXPECT_NE(RegOpenKeyExA(otherRoot, CommandKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, nullptr);

    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, CommandKey, 0, 0x0002 /* KEY_SET_VALUE */, &key),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);

    HKEY shell = Open("Software\\Classes\\KAZAMIDORI\\shell");
    ASSERT_EQ(RegOpenKeyExA(shell, "Open\\Command", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 2u);

    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(shell), ERROR_SUCCESS);
}

} // namespace registrycases
