#include "Win32RegistryWriter.h"

#include <windows.h>

bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool PutValue(const std::wstring& key, const wchar_t* name, std::uint32_t type,
              const std::vector<std::uint8_t>& data) {
    HKEY handle = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status =
        ::RegSetValueExW(handle, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    ::RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool PutText(const std::wstring& key, const wchar_t* name, std::uint32_t type,
             const std::wstring& text) {
    std::vector<std::uint8_t> data;
    for (const wchar_t unit : text + L'\0') {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return PutValue(key, name, type, data);
}

void DeleteTree(const std::wstring& key) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
}
