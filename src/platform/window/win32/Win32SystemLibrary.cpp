#include "Win32SystemLibrary.h"

#include <map>
#include <string_view>

namespace win32 {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32 is understood where AddDllDirectory exists (Windows 8, and 7 or
// Vista with the update that brought it); elsewhere LoadLibraryExW refuses the flag.
bool SearchFlagsUnderstood() {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr && ::GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

HMODULE LoadFromSystemFolder(const wchar_t* dll) {
    if (SearchFlagsUnderstood())
        return ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A full path is loaded from there and nowhere else; the DLLs it needs are looked for beside
    // it first.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + dll;
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

FARPROC SystemFunction(const wchar_t* dll, const char* name, DWORD* error) {
    // Kept for the process's life: the program is single-threaded, and what it loads it uses
    // again.
    static std::map<std::wstring, HMODULE, std::less<>> loaded;
    auto at = loaded.find(std::wstring_view(dll));
    if (at == loaded.end()) {
        const HMODULE module = LoadFromSystemFolder(dll);
        if (module == nullptr) {
            if (error != nullptr)
                *error = ::GetLastError();
            return nullptr;
        }
        at = loaded.emplace(dll, module).first;
    }
    const FARPROC function = ::GetProcAddress(at->second, name);
    if (function == nullptr && error != nullptr)
        *error = ::GetLastError();
    return function;
}

} // namespace win32
