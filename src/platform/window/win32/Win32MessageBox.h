#pragma once
// The real message box on Win32 (MessageBoxW), without <windows.h>, so that the neutral
// MessageBox.h can be built over it: its MB_ and ID names would collide with the system's macros.

#include <string_view>

namespace win32 {

// A box with no owner, so the window stays usable while it waits: callers must expect other
// handlers to run before the answer comes back. Texts are UTF-8. Styles used: 16 error,
// 48 warning, 33 confirmation, 64 information. The answer is 1 (OK) or 2 (Cancel); a box ended
// by CloseAllMessageBoxes answers Cancel. No test hook here: MessageBoxA applies it.
int ShowMessageBox(std::string_view text, std::string_view caption, unsigned style);

// Ends every box of this thread still waiting, each as not-OK. The form calls it when it closes.
void CloseAllMessageBoxes();

// MessageBoxA's box, its test hook included, for the back end's own code that sees <windows.h>.
int MessageBoxUtf8(std::string_view text, std::string_view caption, unsigned style);

// How many boxes of ShowMessageBox are waiting on this thread.
int WaitingMessageBoxes();

} // namespace win32
