#pragma once
// The editor's message box and file-open dialog on Win32: MessageBoxW and GetOpenFileNameW, with
// the same test seams as the Linux build. Texts are UTF-8 on this side.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace win32 {

// A box with no owner, so the window stays usable while it waits: callers must expect other
// handlers to run before the answer comes back. Styles used: 16 error, 48 warning,
// 33 confirmation, 64 information. The answer is IDOK or IDCANCEL; a box ended by
// CloseAllMessageBoxes answers IDCANCEL.
int ShowMessageBox(std::string_view text, std::string_view caption, unsigned style);

// Ends every box of this thread still waiting, each as not-OK. The form calls it when it closes.
void CloseAllMessageBoxes();

// How many boxes of ShowMessageBox are waiting on this thread.
int WaitingMessageBoxes();

struct TMessageBoxCall {
    std::string Text;
    std::string Title;
    unsigned Style;
};

// With a hook set, no box is shown: the hook sees each call and gives the answer. An empty hook
// restores real boxes.
using TMessageBoxHook = std::function<int(const TMessageBoxCall&)>;
void SetMessageBoxHook(TMessageBoxHook hook);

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
