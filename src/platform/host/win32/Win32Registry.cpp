// The registry on Windows: the real one, only read. Names and string data go through the wide
// calls and are converted from and to CP932 here, so the bytes handed out are those the ANSI
// calls give on a Japanese Windows, whatever the system's code page.

#include "Registry.h"
#include "RegistryKeys.h"
#include "RegistryValue.h"

#include "Win32SystemCalls.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TRegKey {
    win32::TNativeKey Native = nullptr;
};

namespace {

TRegKey MachineRoot;

TKeyTable<TRegKey>& OpenKeys() {
    return KeyTableOf(MachineRoot);
}

std::string EncodeUnits(std::u16string_view units) {
    const std::wstring wide(units.begin(), units.end());
    return win32::EncodeCp932(wide.data(), wide.size());
}

win32::TNativeKey NativeOf(HKEY key) {
    if (key == &MachineRoot)
        return win32::MachineKey();
    const TRegKey* open = OpenKeys().Find(key);
    return open == nullptr ? nullptr : open->Native;
}

std::wstring WideName(const char* name) {
    return name == nullptr ? std::wstring() : win32::DecodeCp932(name, std::strlen(name));
}

} // namespace

const HKEY HKEY_LOCAL_MACHINE = &MachineRoot;

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, DWORD samDesired,
                   HKEY* result) {
    const win32::TNativeKey parent = NativeOf(key);
    if (const LONG refused = CheckOpenArguments(result, parent != nullptr);
        refused != ERROR_SUCCESS)
        return refused;

    // Software\Classes is one for 32- and 64-bit programs, so the game's key is seen from here
    // as the game's own installer wrote it.
    win32::TNativeKey native = nullptr;
    const LONG status = win32::OpenKey(parent, WideName(subKey), &native);
    if (status != ERROR_SUCCESS)
        return status;
    if ((samDesired & WriteRights) != 0) {
        win32::CloseKey(native);
        return ERROR_ACCESS_DENIED;
    }
    auto opened = std::make_unique<TRegKey>();
    opened->Native = native;
    *result = OpenKeys().Adopt(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    const win32::TNativeKey native = NativeOf(key);
    if (native == nullptr)
        return ERROR_INVALID_HANDLE;
    if (const LONG refused = CheckQueryArguments(reserved, data, dataSize);
        refused != ERROR_SUCCESS)
        return refused;

    DWORD valueType = REG_NONE;
    std::vector<BYTE> raw;
    const LONG status = win32::QueryValue(native, WideName(valueName), valueType, raw);
    if (status != ERROR_SUCCESS)
        return status;

    return HandOutValue(valueType, raw.data(), raw.size(), EncodeUnits, type, data, dataSize);
}

LONG RegCloseKey(HKEY key) {
    if (key == &MachineRoot)
        return ERROR_SUCCESS;
    const std::unique_ptr<TRegKey> closed = OpenKeys().Take(key);
    if (closed == nullptr)
        return ERROR_INVALID_HANDLE;
    return win32::CloseKey(closed->Native);
}
