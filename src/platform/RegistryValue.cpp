#include "RegistryValue.h"

#include <cstring>

namespace {

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

} // namespace

LONG HandOutValue(DWORD valueType, const BYTE* raw, std::size_t rawSize, TCp932Encoder encode,
                  DWORD* type, BYTE* data, DWORD* dataSize) {
    std::string converted;
    const BYTE* bytes = raw;
    std::size_t size = rawSize;
    if (IsStringType(valueType)) {
        std::u16string units(rawSize / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        converted = encode(units);
        // The text always ends in its zero, also when it was stored without one.
        if (units.empty() || units.back() != u'\0')
            converted += '\0';
        bytes = reinterpret_cast<const BYTE*>(converted.data());
        size = converted.size();
    }
    const auto needed = static_cast<DWORD>(size);

    if (type != nullptr)
        *type = valueType;
    if (data == nullptr) {
        if (dataSize != nullptr)
            *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (needed > *dataSize) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (size != 0)
        std::memcpy(data, bytes, size);
    *dataSize = needed;
    return ERROR_SUCCESS;
}
