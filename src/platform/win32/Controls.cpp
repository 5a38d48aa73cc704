// The neutral controls (Controls.h, SpinEdit.h) over the win32:: ones the form made.

#include "Controls.h"
#include "SpinEdit.h"

#include "Win32Controls.h"

namespace {

// The form wraps each control in the neutral class of its own kind, so the cast holds.
template <class T> T& Of(const TControl& control) {
    return static_cast<T&>(*control.NativeControl());
}

} // namespace

bool TControl::Enabled() const {
    return Of<win32::TControl>(*this).Enabled();
}

void TControl::SetEnabled(bool enabled) {
    Of<win32::TControl>(*this).SetEnabled(enabled);
}

bool TControl::Focused() const {
    return Of<win32::TControl>(*this).Focused();
}

void TControl::SetFocus() {
    Of<win32::TControl>(*this).SetFocus();
}

std::string TLabel::Caption() const {
    return Of<win32::TLabel>(*this).Caption();
}

void TLabel::SetCaption(std::string_view caption) {
    Of<win32::TLabel>(*this).SetCaption(caption);
}

void TLabel::SetFocusControl(TControl& control) {
    Of<win32::TLabel>(*this).SetFocusControl(Of<win32::TControl>(control));
}

std::string TButton::Caption() const {
    return Of<win32::TButton>(*this).Caption();
}

int TComboBox::ItemIndex() const {
    return Of<win32::TComboBox>(*this).ItemIndex();
}

void TComboBox::SetItemIndex(int index) {
    Of<win32::TComboBox>(*this).SetItemIndex(index);
}

int TComboBox::Count() const {
    return Of<win32::TComboBox>(*this).Count();
}

std::string TComboBox::Item(int index) const {
    return Of<win32::TComboBox>(*this).Item(index);
}

std::string TComboBox::Text() const {
    return Of<win32::TComboBox>(*this).Text();
}

void TListView::Clear() {
    Of<win32::TListView>(*this).Clear();
}

int TListView::AddRow(std::string_view caption, const TSubItems& subItems) {
    return Of<win32::TListView>(*this).AddRow(caption, subItems);
}

int TListView::RowCount() const {
    return Of<win32::TListView>(*this).RowCount();
}

std::string TListView::Caption(int row) const {
    return Of<win32::TListView>(*this).Caption(row);
}

std::string TListView::SubItem(int row, int column) const {
    return Of<win32::TListView>(*this).SubItem(row, column);
}

int TListView::Selected() const {
    return Of<win32::TListView>(*this).Selected();
}

void TListView::SetColumnWidth(int column, int width) {
    Of<win32::TListView>(*this).SetColumnWidth(column, width);
}

int TListView::ColumnWidth(int column) const {
    return Of<win32::TListView>(*this).ColumnWidth(column);
}

int TCSpinEdit::Value() {
    return Of<win32::TCSpinEdit>(*this).Value();
}

void TCSpinEdit::SetValue(int value) {
    Of<win32::TCSpinEdit>(*this).SetValue(value);
}

int TCSpinEdit::MinValue() const {
    return Of<win32::TCSpinEdit>(*this).MinValue();
}

int TCSpinEdit::MaxValue() const {
    return Of<win32::TCSpinEdit>(*this).MaxValue();
}

std::string TCSpinEdit::Text() const {
    return Of<win32::TCSpinEdit>(*this).Text();
}
