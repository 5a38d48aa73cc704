#pragma once
// The editor's message box and file-open dialog on Win32: MessageBoxW (Win32MessageBox.h) and
// GetOpenFileNameW, with the same test seams as the Linux build. Texts are UTF-8 on this side.

#include "OpenDialog.h"
#include "Win32MessageBox.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace win32 {

// TOpenDialog::Execute on Win32: the scripted answer when there is one, else GetOpenFileNameW,
// modal to `owner` (or to nothing). Names of files that do not exist are accepted; the patterns
// match regardless of case, as Windows always does. A full path in FileName makes the dialog
// open in its folder; a confirmed file's full path comes back there.
bool ExecuteOpenDialog(::TOpenDialog& dialog, HWND owner);

// A failure code of CommDlgExtendedError as the failure is named: its name and number, e.g.
// "FNERR_BUFFERTOOSMALL (0x3003)"; the number alone for a code without a name.
std::string DialogErrorName(unsigned long code);

// The filter as GetOpenFileNameW takes it: each part ended by a zero, one more zero at the end.
// An odd last part (a description without patterns) is left out.
std::wstring FilterForDialog(std::string_view filter);

} // namespace win32
