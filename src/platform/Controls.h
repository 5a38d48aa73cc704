#pragma once
// The form's controls as the editor sees them, the same on every system. Each is a handle onto a
// control the back end made from the form file; the form (Form.h) owns both and hands them out by
// their designer names. Texts are UTF-8. What a control raises (a click, a change) is bound to the
// form's handlers by the form file's connections, not here.

#include <array>
#include <string>
#include <string_view>

// The back end's own control, opaque here.
class TNativeControl;

class TControl {
public:
    explicit TControl(TNativeControl* native) : Native(native) {}
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl() = default;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Focused() const;
    void SetFocus();

    TNativeControl* NativeControl() const { return Native; }

private:
    TNativeControl* Native;
};

// A text that sizes itself to its caption.
class TLabel : public TControl {
public:
    using TControl::TControl;
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // The field this label names: screen readers name the field after the caption.
    void SetFocusControl(TControl& control);
};

// A sunken line.
class TBevel : public TControl {
public:
    using TControl::TControl;
};

class TButton : public TControl {
public:
    using TControl::TControl;
    std::string Caption() const;
};

// An editable drop-down list that inserts nothing. It raises OnChange when the user picks an entry
// and on every edit typed into its field, never on a selection made from code. After typing, the
// index is the entry whose text equals the typed text (case counts), else -1.
class TComboBox : public TControl {
public:
    using TControl::TControl;
    int ItemIndex() const;
    // From code: raises no OnChange.
    void SetItemIndex(int index);
    int Count() const;
    std::string Item(int index) const;
    std::string Text() const;
};

// A report list: a key column 0 and SubItemCount sub-item columns, aligned as the form's columns
// say; whole-row single selection that stays visible without the focus; no editing, no sorting.
// It raises OnDblClick on a double click anywhere in it.
class TListView : public TControl {
public:
    static constexpr int SubItemCount = 3;
    using TSubItems = std::array<std::string, SubItemCount>;

    using TControl::TControl;
    void Clear();
    // Appends a row; its index.
    int AddRow(std::string_view caption, const TSubItems& subItems);
    int RowCount() const;
    std::string Caption(int row) const;
    // column 1 to SubItemCount.
    std::string SubItem(int row, int column) const;
    // The selected row, or -1.
    int Selected() const;
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
};
