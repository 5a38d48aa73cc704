#pragma once
// The few Win32 calls behind the neutral platform headers, in types of their own: <windows.h>
// names HKEY, DWORD and the registry calls itself, so it cannot share a file with Registry.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

using TNativeKey = void*;

TNativeKey MachineKey();
// Opens for querying values only; the error code of the system.
std::int32_t OpenKey(TNativeKey parent, const std::wstring& subKey, TNativeKey* result);
// The whole value, however large; the error code of the system.
std::int32_t QueryValue(TNativeKey key, const std::wstring& name, std::uint32_t& type,
                        std::vector<std::uint8_t>& data);
std::int32_t CloseKey(TNativeKey key);

// CP932 (Shift-JIS) bytes to UTF-16 and back, as the ANSI calls of a Japanese Windows convert
// them whatever the system's code page. Encoding puts '?' for a character CP932 cannot hold.
std::wstring DecodeCp932(const char* bytes, std::size_t size);
std::string EncodeCp932(const wchar_t* units, std::size_t size);

} // namespace win32
