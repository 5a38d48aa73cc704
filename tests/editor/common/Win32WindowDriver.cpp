// The window driver over Win32: the messages a person's mouse and keys send to the windows behind
// the neutral controls, handled as the program's own loop handles them.

#include "WindowDriver.h"

#include "Win32ControlDriver.h" // Key, Type, ComboEdit
#include "Win32Form.h"
#include "Win32Native.h"

#include <commctrl.h>
#include <windows.h>

namespace driver {

namespace {

// What is waiting, through the program's own dispatch, where the form's keys are handled.
void Dispatch() {
    win32::TWin32Form::ProcessMessages();
}

HWND HandleOf(const TControl& control) {
    return static_cast<win32::TWin32Control*>(control.NativeControl())->WindowHandle();
}

HWND HandleOf(const TForm& form) {
    return form.NativeForm()->Window.WindowHandle();
}

// A click of the mouse at `at` (client coordinates) on a window that takes mouse input: none on
// one that is disabled or hidden, as on the screen.
void MouseAt(HWND wnd, POINT at, bool twice) {
    if (!::IsWindowEnabled(wnd) || !::IsWindowVisible(wnd))
        return;
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    ::SendMessageW(wnd, WM_LBUTTONUP, 0, where);
    if (twice) {
        ::SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        ::SendMessageW(wnd, WM_LBUTTONUP, 0, where);
    }
    Dispatch();
}

POINT Middle(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The row whose key column reads `caption`, or -1.
int RowOf(const TListView& list, std::string_view caption) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.Caption(row) == caption)
            return row;
    return -1;
}

bool ClickRow(const TListView& list, std::string_view caption, bool twice) {
    const int row = RowOf(list, caption);
    if (row < 0)
        return false;
    const HWND wnd = HandleOf(list);
    ::SendMessageW(wnd, LVM_ENSUREVISIBLE, row, FALSE);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    if (!::SendMessageW(wnd, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)))
        return false;
    // The key column is 0 pixels wide: the click lands in the date column.
    MouseAt(wnd, {bounds.left + 60, (bounds.top + bounds.bottom) / 2}, twice);
    return true;
}

} // namespace

bool Show(TForm& form) {
    form.Show();
    return WaitUntil([&] { return ::IsWindowVisible(HandleOf(form)) != FALSE; });
}

void Click(const TButton& button) {
    const HWND wnd = HandleOf(button);
    RECT client{};
    ::GetClientRect(wnd, &client);
    MouseAt(wnd, Middle(client), false);
}

void TypeInto(const TCSpinEdit& field, std::string_view text) {
    const HWND edit = HandleOf(field);
    RECT client{};
    ::GetClientRect(edit, &client);
    MouseAt(edit, Middle(client), false);
    Type(edit, text);
    Key(edit, VK_TAB);
}

void TypeInto(const TComboBox& combo, std::string_view text) {
    Type(ComboEdit(HandleOf(combo)), text);
}

bool Pick(const TComboBox& combo, int index) {
    const HWND edit = ComboEdit(HandleOf(combo));
    ::SetFocus(edit);
    Dispatch();
    for (int guard = 0; guard < 80 && combo.ItemIndex() != index; ++guard)
        Key(edit, combo.ItemIndex() < index ? VK_DOWN : VK_UP);
    return combo.ItemIndex() == index;
}

bool SelectRow(const TListView& list, std::string_view caption) {
    return ClickRow(list, caption, false);
}

bool DoubleClickRow(const TListView& list, std::string_view caption) {
    return ClickRow(list, caption, true);
}

void PressCtrlZ(const TForm& form) {
    HWND target = ::GetFocus();
    if (target == nullptr || ::GetAncestor(target, GA_ROOT) != HandleOf(form))
        target = HandleOf(form);
    // Posted keys leave the keyboard state alone: Ctrl is held in it while Z goes by, as
    // GetKeyState and the accelerators read it.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] |= 0x80;
    keys[VK_LCONTROL] |= 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageW(target, WM_KEYDOWN, VK_CONTROL, 1);
    ::PostMessageW(target, WM_KEYDOWN, 'Z', 1);
    ::PostMessageW(target, WM_KEYUP, 'Z', 0xC0000001);
    Dispatch();
    keys[VK_CONTROL] &= 0x7F;
    keys[VK_LCONTROL] &= 0x7F;
    ::SetKeyboardState(keys);
    ::PostMessageW(target, WM_KEYUP, VK_CONTROL, 0xC0000001);
    Dispatch();
}

void CloseByTitleBar(const TForm& form) {
    // What the close button sends; the window's default handling makes it WM_CLOSE.
    ::SendMessageW(HandleOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    Dispatch();
}

void ProcessEvents() {
    Dispatch();
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        Dispatch();
        if (condition())
            return true;
        if (::GetTickCount64() >= end)
            return false;
        ::Sleep(5);
    }
}

void UseScratchRegistry(const std::filesystem::path&) {
    // The run's test prefix is the registry (tests/support/Wine.cmake); nothing registers the
    // game in it.
}

} // namespace driver
