// The real box on Win32 (ShowMessageBox, Win32Dialogs) behind MessageBoxA. Kept apart from
// <windows.h>, whose MessageBoxA, MB_ and ID names are the neutral header's too.

#include "Win32MessageBox.h"
#include "NativeMessageBox.h"

#include <string>

int ShowNativeMessageBox(const TMessageBoxCall& call) {
    return win32::ShowMessageBox(call.Text, call.Title, call.Style) == IDOK ? IDOK : IDCANCEL;
}

int win32::MessageBoxUtf8(std::string_view text, std::string_view caption, unsigned style) {
    return MessageBoxA(nullptr, std::string(text).c_str(), std::string(caption).c_str(), style);
}

void CloseAllMessageBoxes() {
    win32::CloseAllMessageBoxes();
}
