#include "Win32Controls.h"

#include "NumericText.h"
#include "Win32Text.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace win32 {

namespace {

std::wstring WindowText(HWND wnd) {
    const int length = ::GetWindowTextLengthW(wnd);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(wnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace

bool TControl::Enabled() const {
    return Wnd != nullptr && ::IsWindowEnabled(Wnd);
}

void TControl::SetEnabled(bool enabled) {
    ::EnableWindow(Wnd, enabled ? TRUE : FALSE);
}

bool TControl::Focused() const {
    const HWND focus = ::GetFocus();
    return Wnd != nullptr && focus != nullptr && (focus == Wnd || ::IsChild(Wnd, focus));
}

void TControl::SetFocus() {
    if (Wnd != nullptr)
        ::SetFocus(Wnd);
}

std::string TLabel::Caption() const {
    return Narrow(WindowText(Wnd));
}

void TLabel::SetCaption(std::string_view caption) {
    ::SetWindowTextW(Wnd, Widen(caption).c_str());
    FitToText();
}

void TLabel::FitToText() {
    const std::wstring text = WindowText(Wnd);
    HDC dc = ::GetDC(Wnd);
    if (dc == nullptr)
        return;
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(Wnd, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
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

void TLabel::SetFocusControl(const TControl& field) {
    if (Wnd == nullptr || field.Handle() == nullptr || field.Handle() == Wnd)
        return;
    const HWND before = ::GetWindow(field.Handle(), GW_HWNDPREV);
    if (before == Wnd)
        return;
    ::SetWindowPos(Wnd, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::string TButton::Caption() const {
    return Narrow(WindowText(Wnd));
}

void TButton::SetCaption(std::string_view caption) {
    ::SetWindowTextW(Wnd, Widen(caption).c_str());
}

void TButton::Click() {
    // BM_CLICK presses and releases the button with the mouse, which moves the focus to it.
    ::SendMessageW(Wnd, BM_CLICK, 0, 0);
}

void TButton::Command(WORD code) {
    if (code == BN_CLICKED && OnClick)
        OnClick();
}

int TCSpinEdit::Value() {
    if (const auto value = numeric::ParseDecimal(std::wstring_view(WindowText(Wnd))))
        return *value;
    SetText(std::to_wstring(Min));
    return Min;
}

void TCSpinEdit::SetValue(int value) {
    SetText(std::to_wstring(numeric::Clamp(value, Min, Max)));
}

void TCSpinEdit::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    ::EnableWindow(UpDown, enabled ? TRUE : FALSE);
}

std::string TCSpinEdit::Text() const {
    return Narrow(WindowText(Wnd));
}

void TCSpinEdit::SetText(const std::wstring& text) {
    ::SetWindowTextW(Wnd, text.c_str());
}

void TCSpinEdit::Command(WORD code) {
    if (code != EN_KILLFOCUS)
        return;
    const int value = Value();
    if (value < Min || value > Max)
        SetValue(value);
}

LRESULT TCSpinEdit::Notify(const NMHDR& header, bool& handled) {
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

int TComboBox::ItemIndex() const {
    return static_cast<int>(::SendMessageW(Wnd, CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE.
    ::SendMessageW(Wnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TComboBox::Count() const {
    return static_cast<int>(::SendMessageW(Wnd, CB_GETCOUNT, 0, 0));
}

std::string TComboBox::Item(int index) const {
    const LRESULT length = ::SendMessageW(Wnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(Wnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return Narrow(text);
}

std::string TComboBox::Text() const {
    return Narrow(WindowText(Wnd));
}

void TComboBox::Command(WORD code) {
    if (code == CBN_SELCHANGE) {
        if (OnChange)
            OnChange();
    } else if (code == CBN_EDITCHANGE) {
        TextTyped();
    }
}

void TComboBox::TextTyped() {
    const std::string typed = Text();
    int match = -1;
    // CB_FINDSTRINGEXACT ignores case; the entry must be the typed text exactly.
    for (int i = 0, count = Count(); i < count; ++i)
        if (Item(i) == typed) {
            match = i;
            break;
        }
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

void TListView::Clear() {
    ListView_DeleteAllItems(Wnd);
}

int TListView::AddRow(std::string_view caption,
                      const std::array<std::string, SubItemCount>& subItems) {
    std::wstring text = Widen(caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = RowCount();
    item.pszText = text.data();
    const int row =
        static_cast<int>(::SendMessageW(Wnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0)
        return -1;
    for (int column = 1; column <= SubItemCount; ++column) {
        std::wstring sub = Widen(subItems[static_cast<std::size_t>(column - 1)]);
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = sub.data();
        ::SendMessageW(Wnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&cell));
    }
    return row;
}

int TListView::RowCount() const {
    return ListView_GetItemCount(Wnd);
}

std::string TListView::Text(int row, int column) const {
    // Grown until the text fits: the list view cuts a text at the buffer's end.
    for (std::size_t capacity = 64;; capacity *= 4) {
        std::wstring buffer(capacity, L'\0');
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = buffer.data();
        cell.cchTextMax = static_cast<int>(capacity);
        const auto length = static_cast<std::size_t>(::SendMessageW(
            Wnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell)));
        if (length + 1 < capacity || capacity >= 65536) {
            buffer.resize(length < capacity ? length : capacity - 1);
            return Narrow(buffer);
        }
    }
}

std::string TListView::Caption(int row) const {
    return Text(row, 0);
}

std::string TListView::SubItem(int row, int column) const {
    if (column < 1 || column > SubItemCount)
        return {};
    return Text(row, column);
}

int TListView::Selected() const {
    return ListView_GetNextItem(Wnd, -1, LVNI_SELECTED);
}

int TListView::SelCount() const {
    return static_cast<int>(ListView_GetSelectedCount(Wnd));
}

void TListView::Select(int row) {
    ListView_SetItemState(Wnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int TListView::ColumnWidth(int column) const {
    return ListView_GetColumnWidth(Wnd, column);
}

void TListView::SetColumnWidth(int column, int width) {
    ListView_SetColumnWidth(Wnd, column, width);
}

LRESULT TListView::Notify(const NMHDR& header, bool& handled) {
    handled = false;
    if (header.hwndFrom == Wnd && header.code == NM_DBLCLK) {
        if (OnDblClick)
            OnDblClick();
        return 0;
    }
    // The key column stays hidden: its divider cannot be dragged or double-clicked open.
    if (header.code == HDN_BEGINTRACKW || header.code == HDN_BEGINTRACKA ||
        header.code == HDN_DIVIDERDBLCLICKW || header.code == HDN_DIVIDERDBLCLICKA) {
        const auto& change = reinterpret_cast<const NMHEADERW&>(header);
        if (change.iItem == 0) {
            handled = true;
            return TRUE;
        }
    }
    return 0;
}

} // namespace win32
