// Any bytes as the Wine prefix's machine hive, or as the game's command value inside a valid
// one, read the way the window reads its starting folder: the 260-byte buffer is never
// overrun, the answers agree with each other and with the prefix search's, and mapping the
// value never fails.

#include "FuzzSupport.h"

#include "Registry.h"
#include "WinePaths.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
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

// The first byte says how the rest is used: as the whole hive, as the quoted default value of
// the game's key, or as everything after "@=" (so that any data type can be written).
std::string HiveText(const std::uint8_t* data, std::size_t size) {
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        return rest;
    case 1:
        return HiveHead + ("@=\"" + rest + "\"\n");
    default:
        return HiveHead + ("@=" + rest + "\n");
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
    const std::string hive = HiveText(data, size);
    WriteWholeFile(HivePath, hive.data(), hive.size());

    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameCommandKey, 0, KEY_QUERY_VALUE, &key);
    // The prefix search asks the same question of the same hive.
    FUZZ_CHECK(HiveHoldsKey(HivePath.c_str(), GameCommandKey) == (opened == ERROR_SUCCESS));
    if (opened != ERROR_SUCCESS) {
        FUZZ_CHECK(key == nullptr);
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

    if (result == ERROR_SUCCESS)
        MapAsStartingFolder(buffer, got);
    else
        MapAsStartingFolder(buffer, 0);
    FUZZ_CHECK(RegCloseKey(key) == ERROR_SUCCESS);
    FUZZ_CHECK(RegCloseKey(key) == ERROR_INVALID_HANDLE);
    return 0;
}
