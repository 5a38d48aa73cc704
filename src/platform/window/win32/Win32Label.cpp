/*
 * Wraps a static text window whose size follows its caption: creation, a new caption and a rescale
 * all end in FitToText, which reads text and font back from the window itself, so no copy of
 * either is kept here. A colour found in the form's palette is stored at creation and applied when
 * ColorStatic is asked for a brush. The TLabel methods at the end forward to the native label
 * behind the neutral object.
 */
#include "Win32Label.h"

#include "Win32Colours.h"
#include "Win32Text.h"

#include <commctrl.h>

namespace win32 {

std::unique_ptr<TWin32Control> TWin32Label::Create(const form::TRow& row, const TCreation& at) {
    auto label = std::make_unique<TWin32Label>();
    const std::wstring text = Widen(row.Text != nullptr ? row.Text : "");
    label->Adopt(
        at.Child(row, 0, WC_STATICW, text.c_str(), SS_LEFT | SS_NOPREFIX, row.Geometry->Height),
        row, at.Dpi);
    // The first Active WindowText entry wins; without one HasColor stays false and ColorStatic
    // leaves the colours to the system.
    for (const form::TPaletteColor& entry : row.Palette)
        if (entry.Group == form::TColorGroup::Active &&
            entry.Role == form::TColorRole::WindowText) {
            label->HasColor = true;
            label->TextColor = RGB(entry.Color.Red, entry.Color.Green, entry.Color.Blue);
            break;
        }
    label->FitToText();
    return label;
}

std::string TWin32Label::Caption() const {
    return Narrow(WindowText(Wnd));
}

void TWin32Label::SetCaption(std::string_view caption) {
    ::SetWindowTextW(Wnd, Widen(caption).c_str());
    FitToText();
}

void TWin32Label::FitToText() {
    const std::wstring text = WindowText(Wnd);
    HDC dc = ::GetDC(Wnd);
    if (dc == nullptr)
        return;
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(Wnd, WM_GETFONT, 0, 0));
    // A fresh DC holds the system font, so measuring without this would give a width that does not
    // match the drawn text.
    const HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // An empty caption skips the measuring and leaves the width 0, while the height is still one
    // line of the font.
    if (!text.empty())
        ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(Wnd, dc);
    // The top-left corner stays; only the size follows the text.
    ::SetWindowPos(Wnd, nullptr, 0, 0, size.cx, metrics.tmHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(::GetParent(Wnd), nullptr, TRUE);
}

void TWin32Label::Rescale(UINT dpi, HFONT font) {
    // The base goes first, since FitToText measures with whatever font the window reports at that
    // moment.
    TWin32Control::Rescale(dpi, font);
    FitToText();
}

void TWin32Label::SetFocusControl(const TWin32Control& field) {
    if (Wnd == nullptr || field.WindowHandle() == nullptr || field.WindowHandle() == Wnd)
        return;
    // Siblings A, field, label become A, label, field: the label is inserted after A, or at the
    // top when nothing precedes the field.
    const HWND before = ::GetWindow(field.WindowHandle(), GW_HWNDPREV);
    if (before == Wnd)
        return;
    ::SetWindowPos(Wnd, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HBRUSH TWin32Label::ColorStatic(HDC dc) {
    // The form's black is the system's text colour, and so is every colour in high contrast:
    // the system's own colours then (nullptr). Another colour is kept where it reads on the
    // scheme's face, else made to read.
    if (!HasColor || TextColor == RGB(0, 0, 0) || HighContrast())
        return nullptr;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    ::SetTextColor(dc, LegibleOn(TextColor, face));
    ::SetBkColor(dc, face);
    // A system brush is shared and must not be deleted; it matches the background colour set
    // behind the text.
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

std::unique_ptr<::TControl> TWin32Label::MakeNeutral() {
    return std::make_unique<::TLabel>(this);
}

} // namespace win32

std::string TLabel::Caption() const {
    return win32::NativeOf<win32::TWin32Label>(*this).Caption();
}

void TLabel::SetCaption(std::string_view caption) {
    win32::NativeOf<win32::TWin32Label>(*this).SetCaption(caption);
}

void TLabel::SetFocusControl(TControl& control) {
    win32::NativeOf<win32::TWin32Label>(*this).SetFocusControl(
        win32::NativeOf<win32::TWin32Control>(control));
}
