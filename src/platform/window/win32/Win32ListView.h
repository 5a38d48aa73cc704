#pragma once
// TListView on Win32 (Controls.h gives its rules): a report list with a hidden key column 0 and
// three centred (or as the form says) sub-item columns.

#include "Win32Control.h"

#include <array>
#include <vector>

namespace win32 {

class TWin32ListView : public TWin32Control {
public:
    static constexpr const char* FormClass = "TListView";
    static constexpr int SubItemCount = 3;
    static std::unique_ptr<TWin32Control> Create(const form::TRow& row, const TCreation& at);

    void Clear();
    // Appends a row; its index.
    int AddRow(std::string_view caption, const std::array<std::string, SubItemCount>& subItems);
    int RowCount() const;
    std::string Caption(int row) const;
    // column 1 to SubItemCount.
    std::string SubItem(int row, int column) const;
    // The selected row, or -1.
    int Selected() const;

    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Its event "OnDblClick": a double click anywhere in it.
    std::function<void()> OnDblClick;

    std::unique_ptr<::TControl> MakeNeutral() override;
    bool Bind(std::string_view signal, const std::function<void()>& handler) override;

private:
    LRESULT Notify(const NMHDR& header, bool& handled) override;
    void Rescale(UINT dpi, HFONT font) override;
    std::string Text(int row, int column) const;
    void ShowFocus() const;
    void MarkEmptyFocus(HDC dc) const;
    // Each column's width in the form's pixels, as last set.
    std::vector<int> Widths;
};

} // namespace win32
