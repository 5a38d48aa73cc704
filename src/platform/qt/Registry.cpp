#include "Registry.h"

#include "Cp932Text.h"
#include "RegistryHive.h"
#include "RegistryValue.h"
#include "WinePaths.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct TRegKey {
    QStringList Path; // case-folded parts below HKEY_LOCAL_MACHINE
    THiveValues Values;
};

namespace {

TRegKey MachineRoot;

std::map<const TRegKey*, std::unique_ptr<TRegKey>>& OpenKeys() {
    static std::map<const TRegKey*, std::unique_ptr<TRegKey>> keys;
    return keys;
}

std::string EncodeUnits(std::u16string_view units) {
    return EncodeCp932Text(QStringView(units.data(), static_cast<qsizetype>(units.size())));
}

// The folded parts of a CP932 key path.
QStringList KeyPath(const char* subKey) {
    if (subKey == nullptr)
        return {};
    return DecodeCp932Text(subKey, std::strlen(subKey))
        .toCaseFolded()
        .split(u'\\', Qt::SkipEmptyParts);
}

TRegKey* LiveKey(HKEY key) {
    if (key == &MachineRoot)
        return &MachineRoot;
    const auto it = OpenKeys().find(key);
    return it == OpenKeys().end() ? nullptr : it->second.get();
}

} // namespace

const HKEY HKEY_LOCAL_MACHINE = &MachineRoot;

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, DWORD samDesired,
                   HKEY* result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const TRegKey* parent = LiveKey(key);
    if (parent == nullptr)
        return ERROR_INVALID_HANDLE;

    auto opened = std::make_unique<TRegKey>();
    opened->Path = parent->Path + KeyPath(subKey);
    std::optional<THiveValues> values =
        ReadHiveKey(WinePrefix() + QStringLiteral("/system.reg"), opened->Path);
    if (!values)
        return ERROR_FILE_NOT_FOUND;
    opened->Values = std::move(*values);
    if ((samDesired & WriteRights) != 0)
        return ERROR_ACCESS_DENIED;

    TRegKey* handle = opened.get();
    OpenKeys().emplace(handle, std::move(opened));
    *result = handle;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    const TRegKey* live = LiveKey(key);
    if (live == nullptr)
        return ERROR_INVALID_HANDLE;
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;

    QString name;
    if (valueName != nullptr)
        name = DecodeCp932Text(valueName, std::strlen(valueName)).toCaseFolded();
    const auto it = live->Values.find(name);
    if (it == live->Values.end())
        return ERROR_FILE_NOT_FOUND;
    const THiveValue& value = it->second;

    return HandOutValue(value.Type, value.Data.data(), value.Data.size(), EncodeUnits, type, data,
                        dataSize);
}

bool HiveHoldsKey(const char* hivePath, const char* subKey) {
    return ReadHiveKey(QFile::decodeName(hivePath), KeyPath(subKey)).has_value();
}

LONG RegCloseKey(HKEY key) {
    if (key == &MachineRoot)
        return ERROR_SUCCESS;
    return OpenKeys().erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
