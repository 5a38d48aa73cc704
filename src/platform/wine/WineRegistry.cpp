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

struct TRegKey {
    THivePath Path; // case-folded parts below HKEY_LOCAL_MACHINE
    THiveValues Values;
};

namespace {

TRegKey MachineRoot;

TKeyTable<TRegKey>& OpenKeys() {
    return KeyTableOf(MachineRoot);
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
    std::optional<THiveValues> values = ReadHiveKey(WinePrefix() + "/system.reg", opened->Path);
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
    return ReadHiveKey(hivePath, KeyPath(subKey)).has_value();
}

LONG RegCloseKey(HKEY key) {
    if (key == &MachineRoot)
        return ERROR_SUCCESS;
    return OpenKeys().Take(key) != nullptr ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
