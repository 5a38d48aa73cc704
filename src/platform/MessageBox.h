#pragma once
// MessageBoxA as the editor uses it: four kinds of box, no owner window, the answer OK or Cancel.
// A box does not block the rest of the application: other windows stay usable while it waits,
// so callers must expect other handlers to run before the answer comes back.

#include <functional>
#include <string>

// The editor gives no owner (nullptr); the type is opaque so that no toolkit's window type is
// needed to name it.
struct TMessageBoxOwner;

inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// text and caption are UTF-8. Styles used: 16 error, 48 warning, 33 confirmation, 64 information.
int MessageBoxA(TMessageBoxOwner* owner, const char* text, const char* caption, unsigned style);

// Ends every box still waiting, each as if it had been closed from its title bar.
void CloseAllMessageBoxes();

// Texts in UTF-8.
struct TMessageBoxCall {
    std::string Text;
    std::string Title;
    unsigned Style;
};

// With a hook set, no box is shown: the hook sees each call and gives the answer. Tests use it to
// record boxes and to act while a box "waits". An empty hook restores real boxes.
using TMessageBoxHook = std::function<int(const TMessageBoxCall&)>;
void SetMessageBoxHook(TMessageBoxHook hook);
