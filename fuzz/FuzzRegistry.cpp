// Any bytes as the Wine prefix's machine hive, as the game's command value inside a valid one, or
// as other keys before or after the game's, read the way the window reads its starting folder:
// the 260-byte buffer is never overrun, the answers agree with each other and with the prefix
// search's, mapping the value never fails, and where the bytes decide the value it is that value.

#include "FuzzSupport.h"

#include "Registry.h"
#include "WinePaths.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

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
QString DriveC;

constexpr char GameValue[] = "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n";
const std::string GameValueRead("C:\\KZ3\\KZ3.EXE", 15); // with its zero

// The first byte says how the rest is used: as the whole hive, as the quoted default value of
// the game's key, as everything after "@=" (so that any data type can be written), or as other
// lines before or after the game's key.
enum class TUse { WholeHive, QuotedValue, RawValue, Before, After };

TUse UseOf(std::uint8_t first) {
    return static_cast<TUse>(first % 5);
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
    const QString mapped = MapWindowsPath(text);
    FUZZ_CHECK(!mapped.contains(u'\\'));
    if (text[0] == 'c' || text[0] == 'C') {
        if (text.size() >= 2 && text[1] == ':')
            FUZZ_CHECK(mapped.startsWith(DriveC));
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
    DriveC = QFileInfo(QString::fromStdString((prefix / "drive_c").string())).canonicalFilePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const TUse use = UseOf(data[0]);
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
