#include "Win32SpinEdit.h"

#include "NumericText.h"
#include "SpinEdit.h"
#include "Win32Text.h"

#include <commctrl.h>

#include <stdexcept>

namespace win32 {

std::unique_ptr<TWin32Control> TWin32CSpinEdit::Create(const form::TRow& row, const TCreation& at) {
    auto spin = std::make_unique<TWin32CSpinEdit>();
    const form::TRect& place = *row.Geometry;
    spin->Adopt(
        at.Child(row, WS_EX_CLIENTEDGE, WC_EDITW, L"0", ES_LEFT | ES_AUTOHSCROLL, place.Height),
        row, at.Dpi);
    // UDS_ALIGNRIGHT takes the arrows' width from the edit, so both fill the form's rectangle.
    spin->UpDown = ::CreateWindowExW(
        0, UPDOWN_CLASSW, L"",
        WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK, 0,
        0, 0, 0, at.Parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(at.Id + 1000)),
        ::GetModuleHandleW(nullptr), nullptr);
    if (spin->UpDown == nullptr)
        throw std::runtime_error(std::string("CreateWindowExW failed for the arrows of ") +
                                 row.Name);
    spin->Align();
    // Up is +1 only when the range rises; the position itself is never used.
    ::SendMessageW(spin->UpDown, UDM_SETRANGE32, 0, 100);
    ::SendMessageW(spin->UpDown, UDM_SETPOS32, 0, 50);
    if (row.MaxValue)
        spin->SetMaxValue(static_cast<int>(*row.MaxValue));
    return spin;
}

void TWin32CSpinEdit::Align() {
    const HWND parent = ::GetParent(Wnd);
    const auto placeOf = [parent](HWND wnd) {
        RECT rect{};
        ::GetWindowRect(wnd, &rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // The buddy takes the form's rectangle, and the up-down makes room for itself in it.
    PlaceAt(Place.Height);
    ::SendMessageW(UpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Wnd), 0);
    const RECT edit = placeOf(Wnd);
    const RECT arrows = placeOf(UpDown);
    // The arrows sit over the edit's border, so the pair ends short of the form's right edge by
    // that border: both are moved out to it. The up-down's width is the system's at 96 DPI,
    // scaled with the rest; the border it covers stays as thick.
    const int right = Scaled(Place.X + Place.Width, Dpi);
    const int width = Scaled(arrows.right - arrows.left, Dpi);
    const int overlap = edit.right - arrows.left;
    if (right != arrows.right || width != arrows.right - arrows.left) {
        ::SetWindowPos(Wnd, nullptr, 0, 0, right - width + overlap - edit.left,
                       edit.bottom - edit.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(UpDown, nullptr, right - width, arrows.top, width,
                       arrows.bottom - arrows.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TWin32CSpinEdit::Rescale(UINT dpi, HFONT font) {
    Dpi = dpi;
    if (font != nullptr)
        ::SendMessageW(Wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    Align();
}

int TWin32CSpinEdit::Value() {
    if (const auto value = numeric::ParseDecimal(std::wstring_view(WindowText(Wnd))))
        return *value;
    SetText(std::to_wstring(Min));
    return Min;
}

void TWin32CSpinEdit::SetValue(int value) {
    SetText(std::to_wstring(numeric::Clamp(value, Min, Max)));
}

void TWin32CSpinEdit::SetEnabled(bool enabled) {
    TWin32Control::SetEnabled(enabled);
    ::EnableWindow(UpDown, enabled ? TRUE : FALSE);
}

std::string TWin32CSpinEdit::Text() const {
    return Narrow(WindowText(Wnd));
}

void TWin32CSpinEdit::SetText(const std::wstring& text) {
    ::SetWindowTextW(Wnd, text.c_str());
}

void TWin32CSpinEdit::Command(WORD code) {
    if (code != EN_KILLFOCUS)
        return;
    const int value = Value();
    if (value < Min || value > Max)
        SetValue(value);
}

LRESULT TWin32CSpinEdit::Notify(const NMHDR& header, bool& handled) {
    handled = false;
    if (header.hwndFrom != UpDown || header.code != UDN_DELTAPOS)
        return 0;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    const int steps = change.iDelta > 0 ? 1 : change.iDelta < 0 ? -1 : 0;
    SetText(std::to_wstring(numeric::Stepped(Value(), steps, Step, Min, Max)));
    // Selected after a step, as the arrows of a Windows spin field leave it.
    ::SendMessageW(Wnd, EM_SETSEL, 0, -1);
    // The up-down keeps no value of its own: the field's text is the value, so its position
    // never moves and it never stops at a bound of its own.
    handled = true;
    return TRUE;
}

void TWin32CSpinEdit::Detach() {
    TWin32Control::Detach();
    UpDown = nullptr;
}

std::unique_ptr<::TControl> TWin32CSpinEdit::MakeNeutral() {
    return std::make_unique<::TCSpinEdit>(this);
}

} // namespace win32

int TCSpinEdit::Value() {
    return win32::NativeOf<win32::TWin32CSpinEdit>(*this).Value();
}

void TCSpinEdit::SetValue(int value) {
    win32::NativeOf<win32::TWin32CSpinEdit>(*this).SetValue(value);
}

int TCSpinEdit::MinValue() const {
    return win32::NativeOf<win32::TWin32CSpinEdit>(*this).MinValue();
}

int TCSpinEdit::MaxValue() const {
    return win32::NativeOf<win32::TWin32CSpinEdit>(*this).MaxValue();
}

std::string TCSpinEdit::Text() const {
    return win32::NativeOf<win32::TWin32CSpinEdit>(*this).Text();
}
