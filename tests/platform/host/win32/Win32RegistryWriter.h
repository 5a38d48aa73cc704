#pragma once
// Writes into the machine's registry for the registry tests; apart from Registry.h because
// <windows.h> has names of its own for HKEY and the registry calls.

#include <cstdint>
#include <string>
#include <vector>

// True when running under Wine, where HKEY_LOCAL_MACHINE is the test prefix's own.
bool UnderWine();

// Sets a value under HKEY_LOCAL_MACHINE\`key`, making the key; `name` null is the default value.
// The data are kept exactly as given. False when the registry refuses.
bool PutValue(const std::wstring& key, const wchar_t* name, std::uint32_t type,
              const std::vector<std::uint8_t>& data);
// A text value, stored with its terminating zero.
bool PutText(const std::wstring& key, const wchar_t* name, std::uint32_t type,
             const std::wstring& text);
// Removes HKEY_LOCAL_MACHINE\`key` with everything below it; a missing key is no error.
void DeleteTree(const std::wstring& key);
