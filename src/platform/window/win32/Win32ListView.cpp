#include "Win32ListView.h"

#include "Win32Text.h"

#include <commctrl.h>

#include <algorithm>

namespace win32 {

namespace {

int FormatOf(unsigned alignment) {
    if (alignment & form::AlignHCenter)
        return LVCFMT_CENTER;
    if (alignment & form::AlignRight)
        return LVCFMT_RIGHT;
    return LVCFMT_LEFT;
}

// The list's own ways of widening columns that pass by the header's notifications: Ctrl and the
// keypad's plus (every column fitted to its texts), a width asked for column 0, a double-click
// on its divider.
LRESULT CALLBACK KeepKeyColumnHidden(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR) {
    if (message == WM_KEYDOWN && wParam == VK_ADD && (::GetKeyState(VK_CONTROL) & 0x8000) != 0)
        return 0;
    if (message == LVM_SETCOLUMNWIDTH && wParam == 0 && lParam != 0)
        return FALSE;
    // A double-click on the hidden column's divider: the list fits that column itself before it
    // tells the form, so the header's word is stopped here.
    if (message == WM_NOTIFY) {
        const auto& change = *reinterpret_cast<const NMHEADERW*>(lParam);
        if ((change.hdr.code == HDN_DIVIDERDBLCLICKW || change.hdr.code == HDN_DIVIDERDBLCLICKA) &&
            change.iItem == 0)
            return 0;
    }
    return ::DefSubclassProc(wnd, message, wParam, lParam);
}

} // namespace

std::unique_ptr<TWin32Control> TWin32ListView::Create(const form::TRow& row, const TCreation& at) {
    auto list = std::make_unique<TWin32ListView>();
    const form::TRect& place = *row.Geometry;
    list->Adopt(at.Child(row, WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                         place.Height),
                row, at.Dpi);
    ListView_SetExtendedListViewStyle(list->Wnd, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ::SetWindowSubclass(list->Wnd, &KeepKeyColumnHidden, 0, 0);
    int column = 0;
    for (const form::TColumn& formColumn : row.Columns) {
        std::wstring heading = Widen(formColumn.Text != nullptr ? formColumn.Text : "");
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.fmt = FormatOf(formColumn.Alignment);
        // Column 0 holds the row's key and is never seen; the others share the width until the
        // form gives them theirs.
        const int shown = static_cast<int>(row.Columns.size()) - 1;
        list->Widths.push_back(column == 0 || shown <= 0 ? 0 : (place.Width - 4) / shown);
        entry.cx = Scaled(list->Widths.back(), at.Dpi);
        entry.pszText = heading.data();
        entry.iSubItem = column;
        ::SendMessageW(list->Wnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&entry));
        ++column;
    }
    return list;
}

void TWin32ListView::Clear() {
    ListView_DeleteAllItems(Wnd);
}

int TWin32ListView::AddRow(std::string_view caption,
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

int TWin32ListView::RowCount() const {
    return ListView_GetItemCount(Wnd);
}

std::string TWin32ListView::Text(int row, int column) const {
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

std::string TWin32ListView::Caption(int row) const {
    return Text(row, 0);
}

std::string TWin32ListView::SubItem(int row, int column) const {
    if (column < 1 || column > SubItemCount)
        return {};
    return Text(row, column);
}

int TWin32ListView::Selected() const {
    return ListView_GetNextItem(Wnd, -1, LVNI_SELECTED);
}

// Widths in the form's pixels, as the neutral code knows them; the list's are at the DPI.
int TWin32ListView::ColumnWidth(int column) const {
    return Unscaled(ListView_GetColumnWidth(Wnd, column), Dpi);
}

void TWin32ListView::SetColumnWidth(int column, int width) {
    // The list's own widths (LVSCW_AUTOSIZE and its kin) are negative and not scaled.
    if (width < 0) {
        ListView_SetColumnWidth(Wnd, column, width);
        return;
    }
    if (column >= 0 && static_cast<std::size_t>(column) < Widths.size())
        Widths[static_cast<std::size_t>(column)] = width;
    ListView_SetColumnWidth(Wnd, column, Scaled(width, Dpi));
}

void TWin32ListView::Rescale(UINT dpi, HFONT font) {
    TWin32Control::Rescale(dpi, font);
    for (std::size_t column = 0; column < Widths.size(); ++column)
        ListView_SetColumnWidth(Wnd, static_cast<int>(column), Scaled(Widths[column], Dpi));
}

// The list draws the focus rectangle only around its focused row, and a list tabbed to has none
// until a click or an arrow key: then the row to be chosen gets it (the chosen one, else the
// first), which chooses nothing. An empty list has no row to mark: the area of the rows is.
void TWin32ListView::ShowFocus() const {
    if (RowCount() > 0 && ListView_GetNextItem(Wnd, -1, LVNI_FOCUSED) < 0) {
        const int row = std::max(Selected(), 0);
        ListView_SetItemState(Wnd, row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    ::InvalidateRect(Wnd, nullptr, FALSE);
}

void TWin32ListView::MarkEmptyFocus(HDC dc) const {
    if (::GetFocus() != Wnd || RowCount() > 0 ||
        (::SendMessageW(Wnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0)
        return;
    RECT area{};
    ::GetClientRect(Wnd, &area);
    if (const HWND heading = ListView_GetHeader(Wnd); heading != nullptr) {
        RECT below{};
        ::GetWindowRect(heading, &below);
        ::MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&below), 2);
        area.top = std::max(area.top, below.bottom);
    }
    ::InflateRect(&area, -1, -1);
    if (area.bottom > area.top && area.right > area.left)
        ::DrawFocusRect(dc, &area);
}

LRESULT TWin32ListView::Notify(const NMHDR& header, bool& handled) {
    handled = false;
    if (header.hwndFrom == Wnd && (header.code == NM_SETFOCUS || header.code == NM_KILLFOCUS)) {
        if (header.code == NM_SETFOCUS)
            ShowFocus();
        else
            ::InvalidateRect(Wnd, nullptr, FALSE);
        return 0;
    }
    if (header.hwndFrom == Wnd && header.code == NM_DBLCLK) {
        if (OnDblClick)
            OnDblClick();
        return 0;
    }
    // The chosen row keeps the selection's colours while the focus is elsewhere (a box asks
    // about it): the inactive ones are the face's, hardly apart from the list's background.
    if (header.hwndFrom == Wnd && header.code == NM_CUSTOMDRAW) {
        auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
        handled = true;
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (draw.nmcd.dwDrawStage == CDDS_POSTPAINT) {
            MarkEmptyFocus(draw.nmcd.hdc);
            return CDRF_DODEFAULT;
        }
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && ::GetFocus() != Wnd &&
            ListView_GetItemState(Wnd, static_cast<int>(draw.nmcd.dwItemSpec), LVIS_SELECTED)) {
            draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
            draw.clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    // The key column stays hidden: whatever would widen it (a drag, a double-click on its divider,
    // Ctrl and the keypad's plus, a width set from outside) is refused at the header.
    if (header.code == HDN_ITEMCHANGINGW || header.code == HDN_ITEMCHANGINGA) {
        const auto& change = reinterpret_cast<const NMHEADERW&>(header);
        if (change.iItem == 0 && change.pitem != nullptr && (change.pitem->mask & HDI_WIDTH) &&
            change.pitem->cxy != 0) {
            handled = true;
            return TRUE;
        }
    }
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

bool TWin32ListView::Bind(std::string_view signal, const std::function<void()>& handler) {
    if (signal != "OnDblClick")
        return false;
    OnDblClick = handler;
    return true;
}

std::unique_ptr<::TControl> TWin32ListView::MakeNeutral() {
    return std::make_unique<::TListView>(this);
}

} // namespace win32

void TListView::Clear() {
    win32::NativeOf<win32::TWin32ListView>(*this).Clear();
}

int TListView::AddRow(std::string_view caption, const TSubItems& subItems) {
    return win32::NativeOf<win32::TWin32ListView>(*this).AddRow(caption, subItems);
}

int TListView::RowCount() const {
    return win32::NativeOf<win32::TWin32ListView>(*this).RowCount();
}

std::string TListView::Caption(int row) const {
    return win32::NativeOf<win32::TWin32ListView>(*this).Caption(row);
}

std::string TListView::SubItem(int row, int column) const {
    return win32::NativeOf<win32::TWin32ListView>(*this).SubItem(row, column);
}

int TListView::Selected() const {
    return win32::NativeOf<win32::TWin32ListView>(*this).Selected();
}

void TListView::SetColumnWidth(int column, int width) {
    win32::NativeOf<win32::TWin32ListView>(*this).SetColumnWidth(column, width);
}

int TListView::ColumnWidth(int column) const {
    return win32::NativeOf<win32::TWin32ListView>(*this).ColumnWidth(column);
}
