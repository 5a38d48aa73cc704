// MessageBoxA and its test hook, the same on every system, over each back end's real box.

#include "MessageBox.h"

#include "NativeMessageBox.h"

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

int MessageBoxA(TMessageBoxOwner* /*owner*/, const char* text, const char* caption,
                unsigned style) {
    const TMessageBoxCall call{text != nullptr ? text : "", caption != nullptr ? caption : "",
                               style};
    if (Hook()) {
        // Copied so that a hook may replace itself while it runs.
        const TMessageBoxHook hook = Hook();
        return hook(call);
    }
    // No owner, whatever is given: the editor names none, and the window behind stays usable.
    return ShowNativeMessageBox(call);
}
