// Any bytes as the Wine prefix's machine hive, as the game's command value inside a valid one, or
// as other keys before or after the game's, read the way the window reads its starting folder:
// the 260-byte buffer is never overrun, the answers agree with each other and with the prefix
// search's, mapping the value never fails, and where the bytes decide the value it is that value.
// Or the bytes choose keys and values that are written in Wine's file format, and every one must
// read back exactly as it was written.

#include "FuzzSupport.h"

#include "Registry.h"
#include "WinePaths.h"
#include "WineRegistry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char GameCommandKey[] = "Software\\CLASSES\\KAZAMIDORI\\shell\\open\\command";
constexpr char HiveHead[] = "WINE REGISTRY Version 2\n"
                            ";; All keys relative to \\\\Machine\n\n"
                            "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] "
                            "1700000000\n";
constexpr std::size_t Capacity = 260;
constexpr std::size_t CanarySize = 32;
constexpr std::uint8_t Canary = 0xA5;
constexpr std::uint8_t Untouched = 0x5A;

std::string HivePath;
std::string DriveC;

constexpr char GameValue[] = "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n";
const std::string GameValueRead("C:\\KZ3\\KZ3.EXE", 15); // with its zero

// The first byte says how the rest is used: as the whole hive, as the quoted default value of
// the game's key, as everything after "@=" (so that any data type can be written), as other
// lines before or after the game's key, or as the choices of the round trip.
enum class TUse { WholeHive, QuotedValue, RawValue, Before, After, RoundTrip };

TUse UseOf(std::uint8_t first) {
    return static_cast<TUse>(first % 6);
}

std::string HiveText(TUse use, const std::string& rest) {
    switch (use) {
    case TUse::WholeHive:
        return rest;
    case TUse::QuotedValue:
        return HiveHead + ("@=\"" + rest + "\"\n");
    case TUse::RawValue:
        return HiveHead + ("@=" + rest + "\n");
    case TUse::Before:
        // HiveHead's first two lines, the other lines, then the game's key.
        return std::string(HiveHead, std::strchr(HiveHead, '[')) + rest + "\n" +
               std::strchr(HiveHead, '[') + GameValue;
    case TUse::After:
        // The search ends with the game's section: nothing after it is read.
        return HiveHead + (GameValue + ("[Software\\\\Classes\\\\Next] 0\n" + rest));
    case TUse::RoundTrip:
        break;
    }
    return rest;
}

bool HasByte(const std::string& text, auto predicate) {
    return std::any_of(text.begin(), text.end(),
                       [&](char c) { return predicate(static_cast<unsigned char>(c)); });
}

// True when every backslash stands in a pair ("\\\\", a plain '\\'), so nothing is escaped.
bool OnlyPlainBackslashes(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        if (i + 1 >= text.size() || text[i + 1] != '\\')
            return false;
        ++i;
    }
    return true;
}

std::optional<std::string> ExpectedValue(TUse use, const std::string& rest) {
    switch (use) {
    case TUse::QuotedValue:
        if (HasByte(rest,
                    [](unsigned char c) { return c < 0x20 || c > 0x7E || c == '"' || c == '\\'; }))
            return std::nullopt;
        return rest + '\0';
    case TUse::Before: {
        std::string folded = rest;
        std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        if (folded.find("kazamidori") != std::string::npos || !OnlyPlainBackslashes(rest) ||
            HasByte(rest, [](unsigned char c) { return c >= 0x80; }))
            return std::nullopt;
        return GameValueRead;
    }
    case TUse::After:
        return GameValueRead;
    default:
        return std::nullopt;
    }
}

bool IsString(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// What the window does with the value: cut off the program's 7-byte name, append USR, map.
void MapAsStartingFolder(const std::array<BYTE, Capacity + CanarySize>& buffer, DWORD size) {
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    std::string text(bytes, strnlen(bytes, std::min<std::size_t>(size, Capacity)));
    if (text.size() >= 7)
        text.resize(text.size() - 7);
    text += "USR";
    const std::string mapped = MapWindowsPath(text);
    FUZZ_CHECK(mapped.find('\\') == std::string::npos);
    if (text[0] == 'c' || text[0] == 'C') {
        if (text.size() >= 2 && text[1] == ':')
            FUZZ_CHECK(mapped.starts_with(DriveC));
    }
}

// The round trip

struct TInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }
};

// A character of a string value: how Wine's file spells it, and its CP932 bytes.
struct TChar {
    const char* Written;
    const char* Escaped; // another spelling Wine uses, or null
    std::string Bytes;
};
const TChar Chars[] = {
    {"a", nullptr, "a"},
    {"Z", nullptr, "Z"},
    {"7", nullptr, "7"},
    {" ", nullptr, " "},
    {":", nullptr, ":"},
    {"%", nullptr, "%"},
    {"\\\\", nullptr, "\\"},
    {"\\\"", nullptr, "\""},
    {"\\n", nullptr, "\n"},
    {"\\t", nullptr, "\t"},
    {"\\x0041", nullptr, "A"},
    {"[", nullptr, "["},
    {"\xe3\x81\x82", "\\x3042", "\x82\xa0"}, // あ
    {"\xe3\x82\xab", "\\x30ab", "\x83\x4a"}, // カ
    {"\xe6\xbc\xa2", "\\x6f22", "\x8a\xbf"}, // 漢
    {"\xef\xbc\x93", "\\xff13", "\x82\x52"}, // ３
};
constexpr char NameChars[] = "AbCdEfGh0123 _.-";

struct TValue {
    std::string Name; // empty: the default value
    DWORD Type;
    std::vector<BYTE> Data;
};
struct TKey {
    std::string Name;
    std::vector<TValue> Values;
};

std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string NameFrom(TInput& in, std::size_t most) {
    std::string name;
    const std::size_t length = 1 + in.Byte() % most;
    for (std::size_t i = 0; i < length; ++i)
        name += NameChars[in.Byte() % (sizeof NameChars - 1)];
    return name;
}

// Flips the case of some letters: names are found regardless of case.
std::string Recased(std::string name, TInput& in) {
    for (char& c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            if (in.Byte() & 1)
                c = static_cast<char>(c ^ 0x20);
    return name;
}

void RoundTrip(TInput& in) {
    std::string hive = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    std::vector<TKey> keys;
    const int keyCount = 1 + in.Byte() % 4;
    for (int k = 0; k < keyCount; ++k) {
        TKey key{NameFrom(in, 8), {}};
        bool known = false;
        for (const TKey& other : keys)
            known = known || Folded(other.Name) == Folded(key.Name);
        if (known)
            continue;
        hive += "[Software\\\\Fuzz\\\\" + key.Name + "] 1700000000\n#time=1d9a3b2c4e5f601\n";
        const int valueCount = in.Byte() % 5;
        for (int v = 0; v < valueCount; ++v) {
            TValue value{in.Byte() % 3 == 0 ? std::string() : NameFrom(in, 6), REG_SZ, {}};
            bool taken = false;
            for (const TValue& other : key.Values)
                taken = taken || Folded(other.Name) == Folded(value.Name);
            if (taken)
                continue;
            std::string line = value.Name.empty() ? "@=" : "\"" + value.Name + "\"=";
            switch (in.Byte() % 3) {
            case 0: {
                line += '"';
                const int length = in.Byte() % 24;
                for (int i = 0; i < length; ++i) {
                    const std::uint8_t pick = in.Byte();
                    const TChar& c = Chars[pick % std::size(Chars)];
                    line += c.Escaped != nullptr && (pick & 0x80) ? c.Escaped : c.Written;
                    value.Data.insert(value.Data.end(), c.Bytes.begin(), c.Bytes.end());
                }
                line += '"';
                value.Data.push_back(0);
                break;
            }
            case 1: {
                value.Type = REG_DWORD;
                std::uint32_t word = 0;
                for (int i = 0; i < 4; ++i)
                    word = word << 8 | in.Byte();
                char text[16];
                std::snprintf(text, sizeof text, "dword:%08x", word);
                line += text;
                for (int i = 0; i < 4; ++i)
                    value.Data.push_back(static_cast<BYTE>(word >> (8 * i)));
                break;
            }
            default: {
                value.Type = REG_BINARY;
                line += "hex:";
                const int length = in.Byte() % 40;
                for (int i = 0; i < length; ++i) {
                    const std::uint8_t b = in.Byte();
                    // Wine breaks long lists into lines that end in a backslash.
                    if (i > 0)
                        line += i % 16 == 0 ? ",\\\n  " : ",";
                    char text[4];
                    std::snprintf(text, sizeof text, "%02x", b);
                    line += text;
                    value.Data.push_back(b);
                }
                break;
            }
            }
            hive += line + "\n";
            key.Values.push_back(std::move(value));
        }
        hive += "\n";
        keys.push_back(std::move(key));
    }
    WriteWholeFile(HivePath, hive.data(), hive.size());

    for (const TKey& written : keys) {
        HKEY key = nullptr;
        const std::string path = "Software\\Fuzz\\" + Recased(written.Name, in);
        FUZZ_CHECK(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) ==
                   ERROR_SUCCESS);
        for (const TValue& value : written.Values) {
            const std::string name = Recased(value.Name, in);
            const char* asked = value.Name.empty() ? nullptr : name.c_str();
            DWORD type = REG_NONE;
            DWORD size = 0;
            FUZZ_CHECK(RegQueryValueExA(key, asked, nullptr, &type, nullptr, &size) ==
                       ERROR_SUCCESS);
            FUZZ_CHECK(type == value.Type);
            FUZZ_CHECK(size == value.Data.size());
            std::vector<BYTE> data(size + 1, 0xEE);
            DWORD got = static_cast<DWORD>(data.size());
            FUZZ_CHECK(RegQueryValueExA(key, asked, nullptr, &type, data.data(), &got) ==
                       ERROR_SUCCESS);
            FUZZ_CHECK(got == value.Data.size());
            FUZZ_CHECK(std::equal(value.Data.begin(), value.Data.end(), data.begin()));
        }
        DWORD size = 0;
        FUZZ_CHECK(RegQueryValueExA(key, "no such value here", nullptr, nullptr, nullptr, &size) ==
                   ERROR_FILE_NOT_FOUND);
        FUZZ_CHECK(RegCloseKey(key) == ERROR_SUCCESS);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path prefix = MakeScratchFolder("kz3fuzz-prefix");
    std::filesystem::create_directories(prefix / "drive_c/KZ3/usr");
    std::filesystem::create_directories(prefix / "drive_c/Program Files");
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    HivePath = (prefix / "system.reg").string();
    DriveC = std::filesystem::canonical(prefix / "drive_c").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const TUse use = UseOf(data[0]);
    if (use == TUse::RoundTrip) {
        TInput in{data + 1, size - 1};
        RoundTrip(in);
        return 0;
    }
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string hive = HiveText(use, rest);
    WriteWholeFile(HivePath, hive.data(), hive.size());
    const std::optional<std::string> expected = ExpectedValue(use, rest);

    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameCommandKey, 0, KEY_QUERY_VALUE, &key);
    // The prefix search asks the same question of the same hive.
    FUZZ_CHECK(HiveHoldsKey(HivePath.c_str(), GameCommandKey) == (opened == ERROR_SUCCESS));
    if (opened != ERROR_SUCCESS) {
        FUZZ_CHECK(key == nullptr);
        FUZZ_CHECK(use == TUse::WholeHive);
        return 0;
    }
    FUZZ_CHECK(key != nullptr);

    DWORD needed = 0;
    DWORD neededType = REG_NONE;
    const LONG sized = RegQueryValueExA(key, nullptr, nullptr, &neededType, nullptr, &needed);

    std::array<BYTE, Capacity + CanarySize> buffer;
    std::memset(buffer.data(), Untouched, Capacity);
    std::memset(buffer.data() + Capacity, Canary, CanarySize);
    DWORD type = 0xFFFFFFFF;
    DWORD got = Capacity;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, buffer.data(), &got);
    for (std::size_t i = Capacity; i < buffer.size(); ++i)
        FUZZ_CHECK(buffer[i] == Canary);

    if (sized == ERROR_FILE_NOT_FOUND) {
        FUZZ_CHECK(result == ERROR_FILE_NOT_FOUND);
    } else {
        FUZZ_CHECK(sized == ERROR_SUCCESS);
        FUZZ_CHECK(type == neededType);
        FUZZ_CHECK(got == needed);
        if (result == ERROR_SUCCESS) {
            FUZZ_CHECK(got <= Capacity);
            if (IsString(type))
                FUZZ_CHECK(got >= 1 && buffer[got - 1] == 0);
        } else {
            FUZZ_CHECK(result == ERROR_MORE_DATA);
            FUZZ_CHECK(got > Capacity);
            for (std::size_t i = 0; i < Capacity; ++i)
                FUZZ_CHECK(buffer[i] == Untouched);
        }
    }

    if (expected) {
        FUZZ_CHECK(sized == ERROR_SUCCESS && neededType == REG_SZ && needed == expected->size());
        if (expected->size() <= Capacity) {
            FUZZ_CHECK(result == ERROR_SUCCESS);
            FUZZ_CHECK(std::memcmp(buffer.data(), expected->data(), expected->size()) == 0);
        } else {
            FUZZ_CHECK(result == ERROR_MORE_DATA);
        }
    }

    if (result == ERROR_SUCCESS)
        MapAsStartingFolder(buffer, got);
    else
        MapAsStartingFolder(buffer, 0);
    FUZZ_CHECK(RegCloseKey(key) == ERROR_SUCCESS);
    FUZZ_CHECK(RegCloseKey(key) == ERROR_INVALID_HANDLE);
    return 0;
}
