#pragma once
// Functions of the system's DLLs that only some commands need (the open dialog, a drop): loaded on
// first use, so a start that needs neither maps neither, and only ever from the system folder, so
// a DLL of the same name beside the program or in the current folder is never taken.

#include <windows.h>

#include <cstdint>
#include <string>

namespace win32 {

// The function `name` of the system DLL `dll` (e.g. L"comdlg32.dll"), loaded once and kept.
// Null when either cannot be had; then `error` (when given) is the system's error code.
FARPROC SystemFunction(const wchar_t* dll, const char* name, DWORD* error = nullptr);

template <class TFunction>
TFunction* SystemFunctionAs(const wchar_t* dll, const char* name, DWORD* error = nullptr) {
    // The cast through void(*)() keeps GCC's -Wcast-function-type quiet: FARPROC is only ever a
    // placeholder for the real signature.
    return reinterpret_cast<TFunction*>(
        reinterpret_cast<void (*)()>(SystemFunction(dll, name, error)));
}

} // namespace win32
