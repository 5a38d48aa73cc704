/*
 * Keeps an integer field's value as the text of its line edit, with no separate number stored:
 * reads parse the text, sets and steps write it anew. Typing is unrestricted, so unreadable text
 * stays until Value() puts Min in its place, and a number out of bounds until a set, a step or the
 * loss of focus. The TCSpinEdit methods forward to this widget.
 */
#include "QtSpinEdit.h"

#include "NumericText.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include <string_view>

namespace {

std::optional<int> ParseDecimal(const QString& text) {
    const QStringView units(text);
    return numeric::ParseDecimal(
        std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
}

} // namespace

namespace qt {

TQtCSpinEdit::TQtCSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setText(QStringLiteral("0"));
}

int TQtCSpinEdit::Value() {
    // A number that parses is returned as typed, even out of bounds: with 0 to 100, "250" reads as
    // 250.
    if (const auto value = ParseDecimal(Text()))
        return *value;
    lineEdit()->setText(QString::number(Min));
    return Min;
}

int TQtCSpinEdit::ShownValue() const {
    return ParseDecimal(Text()).value_or(Min);
}

void TQtCSpinEdit::SetValue(int value) {
    lineEdit()->setText(QString::number(numeric::Clamp(value, Min, Max)));
}

// The text is not clamped again: with "0" shown, raising Min to 5 leaves Value() at 0 until focus
// leaves.
void TQtCSpinEdit::SetMinValue(int value) {
    Min = value;
}

void TQtCSpinEdit::SetMaxValue(int value) {
    Max = value;
}

void TQtCSpinEdit::SetIncrement(int value) {
    Step = value;
}

QString TQtCSpinEdit::Text() const {
    return lineEdit()->text();
}

void TQtCSpinEdit::stepBy(int steps) {
    lineEdit()->setText(QString::number(numeric::Stepped(Value(), steps, Step, Min, Max)));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled TQtCSpinEdit::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    // A step at a bound is allowed: it keeps the bound, and the buttons never look disabled.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TQtCSpinEdit::validate(QString&, int&) const {
    // Anything may be typed; reading the field decides what the text means.
    return QValidator::Acceptable;
}

void TQtCSpinEdit::fixup(QString&) const {}

void TQtCSpinEdit::focusOutEvent(QFocusEvent* event) {
    // Settled before the base class runs, since that emits editingFinished, whose handlers may
    // read the field.
    const int value = Value();
    if (value < Min || value > Max)
        SetValue(value);
    QAbstractSpinBox::focusOutEvent(event);
}

void TQtCSpinEdit::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        // Ignored, the event goes on to the parent, so scrolling past an unfocused field leaves
        // its number alone.
        event->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(event);
}

const TControlKind SpinEditKind{"TCSpinEdit", &MakeOver<::TCSpinEdit>};

} // namespace qt

int TCSpinEdit::Value() {
    return qt::Widget(*this)->Value();
}

void TCSpinEdit::SetValue(int value) {
    qt::Widget(*this)->SetValue(value);
}

int TCSpinEdit::MinValue() const {
    return qt::Widget(*this)->MinValue();
}

int TCSpinEdit::MaxValue() const {
    return qt::Widget(*this)->MaxValue();
}

std::string TCSpinEdit::Text() const {
    return qt::Widget(*this)->Text().toStdString();
}
