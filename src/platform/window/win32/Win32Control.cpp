#include "Win32Control.h"

#include <stdexcept>

namespace win32 {

HWND TCreation::Child(const form::TRow& row, DWORD extended, const wchar_t* windowClass,
                      const wchar_t* caption, DWORD style, int height) const {
    const form::TRect& at = *row.Geometry;
    const bool tabStop = row.TabOrder.has_value();
    // WS_CLIPSIBLINGS: a label grown by a long text paints under the buttons it reaches, not
    // over them, whichever paints last.
    HWND child = ::CreateWindowExW(
        extended, windowClass, caption,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (tabStop ? WS_TABSTOP : 0) | style,
        Scaled(at.X, Dpi), Scaled(at.Y, Dpi), Scaled(at.Width, Dpi), Scaled(height, Dpi), Parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), ::GetModuleHandleW(nullptr), nullptr);
    if (child == nullptr)
        throw std::runtime_error(std::string("CreateWindowExW failed for ") + row.Name);
    if (Font != nullptr)
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    return child;
}

std::wstring WindowText(HWND wnd) {
    const int length = ::GetWindowTextLengthW(wnd);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(wnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void TWin32Control::Adopt(HWND wnd, const form::TRow& row, UINT dpi) {
    Wnd = wnd;
    ControlName = row.Name;
    Place = row.Geometry.value_or(form::TRect{});
    Dpi = dpi;
}

void TWin32Control::PlaceAt(int height) const {
    ::SetWindowPos(Wnd, nullptr, Scaled(Place.X, Dpi), Scaled(Place.Y, Dpi),
                   Scaled(Place.Width, Dpi), Scaled(height, Dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Control::Rescale(UINT dpi, HFONT font) {
    Dpi = dpi;
    if (font != nullptr)
        ::SendMessageW(Wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    PlaceAt(Place.Height);
}

bool TWin32Control::Enabled() const {
    return Wnd != nullptr && ::IsWindowEnabled(Wnd);
}

void TWin32Control::SetEnabled(bool enabled) {
    // A control that disables itself while it has the focus hands it on to the next tab stop
    // first, as a dialog would: else no control of the window would have it.
    if (!enabled && Focused()) {
        const HWND parent = ::GetParent(Wnd);
        const HWND next = ::GetNextDlgTabItem(parent, Wnd, FALSE);
        if (next != nullptr && next != Wnd)
            ::SetFocus(next);
    }
    ::EnableWindow(Wnd, enabled ? TRUE : FALSE);
}

bool TWin32Control::Focused() const {
    const HWND focus = ::GetFocus();
    return Wnd != nullptr && focus != nullptr && (focus == Wnd || ::IsChild(Wnd, focus));
}

void TWin32Control::SetFocus() {
    if (Wnd != nullptr)
        ::SetFocus(Wnd);
}

} // namespace win32

// The neutral control's own operations, the same for every kind.

bool TControl::Enabled() const {
    return win32::NativeOf<win32::TWin32Control>(*this).Enabled();
}

void TControl::SetEnabled(bool enabled) {
    win32::NativeOf<win32::TWin32Control>(*this).SetEnabled(enabled);
}

bool TControl::Focused() const {
    return win32::NativeOf<win32::TWin32Control>(*this).Focused();
}

void TControl::SetFocus() {
    win32::NativeOf<win32::TWin32Control>(*this).SetFocus();
}
