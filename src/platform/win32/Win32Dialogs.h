#pragma once
// The editor's message box and file-open dialog on Win32: MessageBoxW (Win32MessageBox.h) and
// GetOpenFileNameW, with the same test seams as the Linux build. Texts are UTF-8 on this side.

#include "Win32MessageBox.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace win32 {

// The file-open dialog as a component of the form. Names of files that do not exist are
// accepted; the patterns match regardless of case, as Windows always does.
class TOpenDialog {
public:
    std::string Title;
    // "description|pattern|description|pattern…"; the first pair is offered first.
    std::string Filter;
    std::string InitialDir;
    // Empty until a file is confirmed; afterwards the full path of the last one. A full path here
    // makes the dialog open in its folder, as on Windows.
    std::string FileName;
    // The window the dialog is modal to, or none.
    HWND Owner = nullptr;

    // True when the user confirmed a file.
    bool Execute();

    // Test seam: the next Execute() answers with this file name (or a cancel) without showing.
    static void SetNextFileName(std::string_view path);
    static void SetNextCancel();
    static void ClearScript();
};

// The filter as GetOpenFileNameW takes it: each part ended by a zero, one more zero at the end.
// An odd last part (a description without patterns) is left out.
std::wstring FilterForDialog(std::string_view filter);

} // namespace win32
