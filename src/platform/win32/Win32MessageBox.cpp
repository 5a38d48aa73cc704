// MessageBoxA and its test seam over the real boxes of Win32Dialogs. Kept apart from <windows.h>,
// whose MessageBoxA, MB_ and ID names are the neutral header's too.
#include "MessageBox.h"

#include "Win32MessageBox.h"

#include <utility>

namespace {

TMessageBoxHook& Hook() {
    static TMessageBoxHook hook;
    return hook;
}

} // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
    Hook() = std::move(hook);
}

int win32::MessageBoxUtf8(std::string_view text, std::string_view caption, unsigned style) {
    if (Hook()) {
        // Copied so that a hook may replace itself while it runs.
        const TMessageBoxHook hook = Hook();
        return hook({std::string(text), std::string(caption), style});
    }
    return ShowMessageBox(text, caption, style) == IDOK ? IDOK : IDCANCEL;
}

int MessageBoxA(TMessageBoxOwner* /*owner*/, const char* text, const char* caption,
                unsigned style) {
    // No owner, whatever is given: the window behind stays usable while the box waits.
    return win32::MessageBoxUtf8(text != nullptr ? text : "", caption != nullptr ? caption : "",
                                 style);
}

void CloseAllMessageBoxes() {
    win32::CloseAllMessageBoxes();
}
