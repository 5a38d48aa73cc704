#pragma once
// The form's controls on Win32: each a thin wrapper over its comctl32 window, with the operations
// and rules the editor uses. Texts are UTF-8 here and UTF-16 in the windows. The form (Win32Form.h)
// makes them from the form table and routes each notification to its control.

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

// What the neutral controls (Controls.h) hold: each win32::TControl is one.
class TNativeControl {
public:
    virtual ~TNativeControl() = default;
};

namespace win32 {

class TForm;

class TControl : public TNativeControl {
public:
    TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl() = default;

    HWND Handle() const { return Wnd; }
    const std::string& Name() const { return ControlName; }

    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    // True also while a child of it (a combo box's field) has the focus.
    bool Focused() const;
    void SetFocus();

protected:
    friend class TForm;
    // WM_COMMAND's notification code for this control.
    virtual void Command(WORD) {}
    // WM_NOTIFY for this control; `handled` set when the result is the control's answer.
    virtual LRESULT Notify(const NMHDR&, bool& handled) {
        handled = false;
        return 0;
    }

    HWND Wnd = nullptr;
    std::string ControlName;
};

// A static text that sizes itself to its caption, in its own colour when the form gives one.
class TLabel : public TControl {
public:
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // Screen readers name a field after the static text right before it among its siblings, so
    // the label moves there; the tab order, which only counts tab stops, stays.
    void SetFocusControl(const TControl& field);

private:
    friend class TForm;
    void FitToText();
    bool HasColor = false;
    COLORREF TextColor = 0;
};

// A sunken line, 2 pixels high.
class TBevel : public TControl {};

class TButton : public TControl {
public:
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // Clicks it as a person would (the focus moves to it first).
    void Click();

    std::function<void()> OnClick;

private:
    void Command(WORD code) override;
};

// An edit with an up-down beside it. The rules (the same as the Linux build's TCSpinEdit):
//  1. Value() reads the text as a signed 32-bit decimal number: leading spaces, an optional sign,
//     one or more digits, nothing after. Anything else, or a number outside 32 bits, puts the
//     text of MinValue into the field and yields MinValue. Reading never clamps.
//  2. SetValue(v) clamps v into [MinValue, MaxValue] and shows its plain decimal text.
//  3. Losing the focus reads the field by rule 1 and, when the number is out of range, sets it by
//     rule 2; an in-range text stays as typed ("007" stays "007").
//  4. Up/Down keys and the arrows step by Increment from Value(), set by rule 2, never
//     overflowing; holding an arrow repeats.
class TCSpinEdit : public TControl {
public:
    int Value();
    void SetValue(int value);

    int MinValue() const { return Min; }
    void SetMinValue(int value) { Min = value; }
    int MaxValue() const { return Max; }
    void SetMaxValue(int value) { Max = value; }
    int Increment() const { return Step; }
    void SetIncrement(int value) { Step = value; }

    std::string Text() const;
    // The arrows with the field.
    void SetEnabled(bool enabled) override;
    // The up-down control; Handle() is the edit.
    HWND Arrows() const { return UpDown; }

private:
    friend class TForm;
    void Command(WORD code) override;
    LRESULT Notify(const NMHDR& header, bool& handled) override;
    void SetText(const std::wstring& text);

    HWND UpDown = nullptr;
    int Min = 0;
    int Max = 100;
    int Step = 1;
};

// An editable drop-down list that inserts nothing. OnChange is raised when the user picks an entry
// and on every edit typed into its field, never on a selection made from code. After typing, the
// index is the entry whose text equals the typed text (case counts), else -1.
class TComboBox : public TControl {
public:
    int ItemIndex() const;
    // From code: raises no OnChange.
    void SetItemIndex(int index);
    int Count() const;
    std::string Item(int index) const;
    std::string Text() const;

    std::function<void()> OnChange;

private:
    void Command(WORD code) override;
    void TextTyped();
};

// A report list: a hidden key column 0 and three centred (or as the form says) sub-item
// columns; whole-row single selection that stays visible without the focus; no editing, no
// sorting. OnDblClick is raised by a double click anywhere in it.
class TListView : public TControl {
public:
    static constexpr int SubItemCount = 3;

    void Clear();
    // Appends a row; its index.
    int AddRow(std::string_view caption, const std::array<std::string, SubItemCount>& subItems);
    int RowCount() const;
    std::string Caption(int row) const;
    // column 1 to SubItemCount.
    std::string SubItem(int row, int column) const;
    // The selected row, or -1.
    int Selected() const;
    int SelCount() const;
    void Select(int row);

    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    std::function<void()> OnDblClick;

private:
    LRESULT Notify(const NMHDR& header, bool& handled) override;
    std::string Text(int row, int column) const;
};

} // namespace win32
