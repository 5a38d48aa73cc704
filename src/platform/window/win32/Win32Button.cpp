/*
 * Makes a push button from a form row and carries its clicks to one handler. Create makes and
 * adopts the window first, because the shortcut it then parses goes to the form with that window's
 * handle. A click comes back as BN_CLICKED in Command, which runs whatever Bind stored in OnClick.
 * Text is widened on the way into the window and narrowed on the way out, and the neutral TButton
 * reads its caption through that same path.
 */
#include "Win32Button.h"

#include "Win32Form.h"
#include "Win32Text.h"

#include <commctrl.h>

#include <cstdlib>
#include <stdexcept>

namespace win32 {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// "Ctrl+Z", "Shift+F2", "Alt+X": modifiers, then one letter, digit or F1 to F12.
TWin32Form::TShortcut ParseShortcut(std::string_view text, std::string_view control) {
    TWin32Form::TShortcut shortcut;
    std::string_view rest = text;
    for (;;) {
        const std::size_t plus = rest.find('+');
        // A plus sign at the very end separates nothing: "Ctrl+" leaves the loop whole, matches no
        // key below and throws.
        if (plus == std::string_view::npos || plus + 1 == rest.size())
            break;
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            shortcut.Ctrl = true;
        else if (modifier == "Shift")
            shortcut.Shift = true;
        else if (modifier == "Alt")
            shortcut.Alt = true;
        else
            Fail("unknown modifier in the shortcut of " + std::string(control));
        rest.remove_prefix(plus + 1);
    }
    // The virtual-key codes of A to Z and 0 to 9 equal their character codes, so the character
    // serves as the key. Lower-case letters are refused.
    if (rest.size() == 1 &&
        ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9')))
        shortcut.Key = static_cast<UINT>(rest[0]);
    else if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F') {
        // "F12" gives 12, and VK_F1 + 11 is VK_F12; "F0" and "F13" leave the key at 0 and throw
        // below.
        const int number = std::atoi(std::string(rest.substr(1)).c_str());
        if (number >= 1 && number <= 12)
            shortcut.Key = static_cast<UINT>(VK_F1 + number - 1);
    }
    if (shortcut.Key == 0)
        Fail("unknown key in the shortcut of " + std::string(control));
    return shortcut;
}

} // namespace

std::unique_ptr<TWin32Control> TWin32Button::Create(const form::TRow& row, const TCreation& at) {
    auto button = std::make_unique<TWin32Button>();
    const std::wstring text = Widen(row.Text != nullptr ? row.Text : "");
    button->Adopt(at.Child(row, 0, WC_BUTTONW, text.c_str(), BS_PUSHBUTTON, row.Geometry->Height),
                  row, at.Dpi);
    if (row.Enabled == false)
        ::EnableWindow(button->Wnd, FALSE);
    if (row.Shortcut != nullptr) {
        TWin32Form::TShortcut shortcut = ParseShortcut(row.Shortcut, row.Name);
        shortcut.Button = button->Wnd;
        at.Form->AddShortcut(shortcut);
    }
    return button;
}

std::string TWin32Button::Caption() const {
    return Narrow(WindowText(Wnd));
}

void TWin32Button::Click() {
    // BM_CLICK presses and releases the button with the mouse, which moves the focus to it.
    ::SendMessageW(Wnd, BM_CLICK, 0, 0);
}

void TWin32Button::Command(WORD code) {
    if (code == BN_CLICKED && OnClick)
        OnClick();
}

bool TWin32Button::Bind(std::string_view signal, const std::function<void()>& handler) {
    if (signal != "clicked")
        return false;
    // There is one slot, so a second Bind replaces the first handler.
    OnClick = handler;
    return true;
}

std::unique_ptr<::TControl> TWin32Button::MakeNeutral() {
    return std::make_unique<::TButton>(this);
}

} // namespace win32

std::string TButton::Caption() const {
    return win32::NativeOf<win32::TWin32Button>(*this).Caption();
}
