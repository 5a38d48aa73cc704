#include "Win32ComboBox.h"

#include "ComboText.h"

#include "Win32Text.h"

#include <commctrl.h>

#include <stdexcept>

namespace win32 {

std::unique_ptr<TWin32Control> TWin32ComboBox::Create(const form::TRow& row, const TCreation& at) {
    auto combo = std::make_unique<TWin32ComboBox>();
    if (row.Editable == false)
        throw std::runtime_error(std::string("a combo box that is not editable: ") + row.Name);
    const int visible = row.MaxVisibleItems.value_or(12);
    // The height of a combo box's window is that of its field with the list dropped down.
    combo->DroppedHeight = row.Geometry->Height + visible * 16 + 4;
    combo->Adopt(at.Child(row, 0, WC_COMBOBOXW, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
                          combo->DroppedHeight),
                 row, at.Dpi);
    for (const char* entry : row.Items) {
        const std::wstring wide = Widen(entry);
        ::SendMessageW(combo->Wnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    ::SendMessageW(combo->Wnd, CB_SETMINVISIBLE, static_cast<WPARAM>(visible), 0);
    combo->FitHeight();
    return combo;
}

void TWin32ComboBox::FitHeight() {
    // The field is as high as the form says: the system sizes it from the font otherwise. The
    // frame around the item is the system's own (and Wine reads back 2 more than it was given),
    // so the height asked for is corrected until the whole comes out right.
    const int height = Scaled(Place.Height, Dpi);
    int item = static_cast<int>(::SendMessageW(Wnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    for (int attempt = 0; attempt < 4; ++attempt) {
        RECT closed{};
        ::GetWindowRect(Wnd, &closed);
        const int adjust = height - (closed.bottom - closed.top);
        if (adjust == 0 || item + adjust <= 0)
            break;
        item += adjust;
        ::SendMessageW(Wnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
    }
}

void TWin32ComboBox::Rescale(UINT dpi, HFONT font) {
    Dpi = dpi;
    // A new font sizes the field from the font again.
    if (font != nullptr)
        ::SendMessageW(Wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    PlaceAt(DroppedHeight);
    FitHeight();
}

int TWin32ComboBox::ItemIndex() const {
    return static_cast<int>(::SendMessageW(Wnd, CB_GETCURSEL, 0, 0));
}

void TWin32ComboBox::SetItemIndex(int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE.
    ::SendMessageW(Wnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TWin32ComboBox::Count() const {
    return static_cast<int>(::SendMessageW(Wnd, CB_GETCOUNT, 0, 0));
}

std::string TWin32ComboBox::Item(int index) const {
    const LRESULT length = ::SendMessageW(Wnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(Wnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return Narrow(text);
}

std::string TWin32ComboBox::Text() const {
    return Narrow(WindowText(Wnd));
}

void TWin32ComboBox::Command(WORD code) {
    if (code == CBN_SELCHANGE) {
        if (OnChange)
            OnChange();
    } else if (code == CBN_EDITCHANGE) {
        TextTyped();
    }
}

void TWin32ComboBox::TextTyped() {
    const std::string typed = Text();
    // CB_FINDSTRINGEXACT ignores case; the entry must be the typed text exactly.
    const int match = ExactEntry(
        Count(), [this](int i) { return Item(i); }, typed);
    if (match != ItemIndex()) {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(Wnd, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        // Moving the index rewrites the field (to the entry's text, or empty for -1); the user's
        // text and caret come back. Setting the text of a combo box raises no change.
        SetItemIndex(match);
        const std::wstring wide = Widen(typed);
        if (WindowText(Wnd) != wide)
            ::SetWindowTextW(Wnd, wide.c_str());
        ::SendMessageW(Wnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
    }
    if (OnChange)
        OnChange();
}

bool TWin32ComboBox::Bind(std::string_view signal, const std::function<void()>& handler) {
    if (signal != "OnChange")
        return false;
    OnChange = handler;
    return true;
}

std::unique_ptr<::TControl> TWin32ComboBox::MakeNeutral() {
    return std::make_unique<::TComboBox>(this);
}

} // namespace win32

int TComboBox::ItemIndex() const {
    return win32::NativeOf<win32::TWin32ComboBox>(*this).ItemIndex();
}

void TComboBox::SetItemIndex(int index) {
    win32::NativeOf<win32::TWin32ComboBox>(*this).SetItemIndex(index);
}

int TComboBox::Count() const {
    return win32::NativeOf<win32::TWin32ComboBox>(*this).Count();
}

std::string TComboBox::Item(int index) const {
    return win32::NativeOf<win32::TWin32ComboBox>(*this).Item(index);
}

std::string TComboBox::Text() const {
    return win32::NativeOf<win32::TWin32ComboBox>(*this).Text();
}
