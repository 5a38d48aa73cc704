#include "SpinEdit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::int64_t IntLow = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t IntHigh = std::numeric_limits<std::int32_t>::max();

// Leading spaces, an optional sign, one or more ASCII digits, nothing after, within 32 bits.
std::optional<int> ParseDecimal(const QString& text) {
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size && text[at] == u' ')
        ++at;
    bool negative = false;
    if (at < size && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    if (at == size)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; at < size; ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Stopping here keeps the accumulator far from its own limit on long digit runs.
        if (magnitude > -IntLow)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > IntHigh)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

TCSpinEdit::TCSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setText(QStringLiteral("0"));
}

int TCSpinEdit::Value() {
    if (const auto value = ParseDecimal(Text()))
        return *value;
    lineEdit()->setText(QString::number(Min));
    return Min;
}

int TCSpinEdit::ShownValue() const {
    return ParseDecimal(Text()).value_or(Min);
}

void TCSpinEdit::SetValue(int value) {
    SetClamped(value);
}

void TCSpinEdit::SetClamped(std::int64_t value) {
    if (value < Min)
        value = Min;
    else if (value > Max)
        value = Max;
    lineEdit()->setText(QString::number(value));
}

void TCSpinEdit::SetMinValue(int value) {
    Min = value;
}

void TCSpinEdit::SetMaxValue(int value) {
    Max = value;
}

void TCSpinEdit::SetIncrement(int value) {
    Step = value;
}

QString TCSpinEdit::Text() const {
    return lineEdit()->text();
}

void TCSpinEdit::stepBy(int steps) {
    // 64 bits hold any int plus any product of two ints, so a step past a bound cannot overflow
    // before it is clamped.
    const std::int64_t next =
        static_cast<std::int64_t>(Value()) + static_cast<std::int64_t>(steps) * Step;
    SetClamped(next);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled TCSpinEdit::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    // A step at a bound is allowed: it keeps the bound, and the buttons never look disabled.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TCSpinEdit::validate(QString&, int&) const {
    // Anything may be typed; reading the field decides what the text means.
    return QValidator::Acceptable;
}

void TCSpinEdit::fixup(QString&) const {}

void TCSpinEdit::focusOutEvent(QFocusEvent* event) {
    const int value = Value();
    if (value < Min || value > Max)
        SetValue(value);
    QAbstractSpinBox::focusOutEvent(event);
}

void TCSpinEdit::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(event);
}
