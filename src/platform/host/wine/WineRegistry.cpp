// The registry calls over the machine hive (system.reg) of the Wine prefix in use (WinePrefix()),
// read when a key is opened. Only HKEY_LOCAL_MACHINE is there. A missing prefix or hive is a
// missing key; a malformed hive never crashes, it only lacks what cannot be read.

#include "WineRegistry.h"

#include "Cp932.h"
#include "RegistryKeys.h"
#include "RegistryValue.h"
#include "WinePaths.h"
#include "WineRegistryHive.h"
#include "WineText.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

struct TRegKey {
    THivePath Path; // case-folded parts below HKEY_LOCAL_MACHINE
    THiveValues Values;
};

namespace {

TRegKey MachineRoot;

TKeyTable<TRegKey>& OpenKeys() {
    return KeyTableOf(MachineRoot);
}

// The file as it stands: a hive rewritten in place or replaced by another file differs.
struct TFileState {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Changed{};
    timespec StatusChanged{};
    bool operator==(const TFileState& other) const {
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec &&
               StatusChanged.tv_sec == other.StatusChanged.tv_sec &&
               StatusChanged.tv_nsec == other.StatusChanged.tv_nsec;
    }
};

std::optional<TFileState> StateOf(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return TFileState{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// What the search for the game's prefix found in the hive it chose, kept for the open that
// follows it, so that a large hive is read once and not twice. Taken by that one open, and only
// while the file is still as it was when it was read.
struct TFound {
    std::string Hive;
    THivePath Path;
    TFileState Before;
    THiveValues Values;
};
std::optional<TFound> LastFound;

std::optional<THiveValues> TakeFound(const std::string& hive, const THivePath& path) {
    std::optional<TFound> found = std::exchange(LastFound, std::nullopt);
    if (!found || found->Hive != hive || found->Path != path)
        return std::nullopt;
    const std::optional<TFileState> now = StateOf(hive);
    if (!now || !(*now == found->Before))
        return std::nullopt;
    return std::move(found->Values);
}

std::string EncodeUnits(std::u16string_view units) {
    return EncodeCp932(wine::Utf8(units));
}

// A CP932 name, case-folded.
std::u16string FoldedName(const char* name) {
    return wine::CaseFolded(wine::Utf16(DecodeCp932(name, std::strlen(name))));
}

// The folded parts of a CP932 key path.
THivePath KeyPath(const char* subKey) {
    if (subKey == nullptr)
        return {};
    return FoldedKeyPath(wine::Utf16(DecodeCp932(subKey, std::strlen(subKey))));
}

} // namespace

const HKEY HKEY_LOCAL_MACHINE = &MachineRoot;

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, DWORD samDesired,
                   HKEY* result) {
    const TRegKey* parent = OpenKeys().Find(key);
    if (const LONG refused = CheckOpenArguments(result, parent != nullptr);
        refused != ERROR_SUCCESS)
        return refused;

    auto opened = std::make_unique<TRegKey>();
    opened->Path = parent->Path;
    for (std::u16string& part : KeyPath(subKey))
        opened->Path.push_back(std::move(part));
    const std::string hive = WinePrefix() + "/system.reg";
    std::optional<THiveValues> values = TakeFound(hive, opened->Path);
    if (!values)
        values = ReadHiveKey(hive, opened->Path);
    if (!values)
        return ERROR_FILE_NOT_FOUND;
    opened->Values = std::move(*values);
    if ((samDesired & WriteRights) != 0)
        return ERROR_ACCESS_DENIED;

    *result = OpenKeys().Adopt(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    const TRegKey* live = OpenKeys().Find(key);
    if (live == nullptr)
        return ERROR_INVALID_HANDLE;
    if (const LONG refused = CheckQueryArguments(reserved, data, dataSize);
        refused != ERROR_SUCCESS)
        return refused;

    std::u16string name;
    if (valueName != nullptr)
        name = FoldedName(valueName);
    const auto it = live->Values.find(name);
    if (it == live->Values.end())
        return ERROR_FILE_NOT_FOUND;
    const THiveValue& value = it->second;

    return HandOutValue(value.Type, value.Data.data(), value.Data.size(), EncodeUnits, type, data,
                        dataSize);
}

bool HiveHoldsKey(const char* hivePath, const char* subKey) {
    LastFound.reset();
    // The state before the read: a change while it reads then shows as a difference.
    const std::optional<TFileState> before = StateOf(hivePath);
    THivePath path = KeyPath(subKey);
    std::optional<THiveValues> values = ReadHiveKey(hivePath, path);
    if (!values)
        return false;
    if (before)
        LastFound = TFound{hivePath, std::move(path), *before, std::move(*values)};
    return true;
}

LONG RegCloseKey(HKEY key) {
    if (key == &MachineRoot)
        return ERROR_SUCCESS;
    return OpenKeys().Take(key) != nullptr ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
