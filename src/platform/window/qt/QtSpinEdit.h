#pragma once
// The Qt widget behind TCSpinEdit: a one-line integer field with small up and down buttons, by
// the rules SpinEdit.h gives, and one more of Qt's own: screen readers read the number the field
// shows, and its bounds, through Qt's own property names; their reading never changes the text
// (a reading by rule 1 could).

#include "QtControl.h"
#include "SpinEdit.h"

#include <QAbstractSpinBox>

namespace qt {

class TQtCSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    // What Qt's accessibility reads a spin box by; the step goes by "stepSize" in Qt 6.4 and by
    // "singleStep" in later versions.
    Q_PROPERTY(int value READ ShownValue)
    Q_PROPERTY(int minimum READ MinValue)
    Q_PROPERTY(int maximum READ MaxValue)
    Q_PROPERTY(int stepSize READ Increment)
    Q_PROPERTY(int singleStep READ Increment)
public:
    explicit TQtCSpinEdit(QWidget* parent = nullptr);

    int Value();
    void SetValue(int value);
    // What Value() would give, without putting MinValue into the field.
    int ShownValue() const;

    int MinValue() const { return Min; }
    void SetMinValue(int value);
    int MaxValue() const { return Max; }
    void SetMaxValue(int value);
    int Increment() const { return Step; }
    void SetIncrement(int value);

    QString Text() const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int Min = 0;
    int Max = 100;
    int Step = 1;
};

extern const TControlKind SpinEditKind;

inline TQtCSpinEdit* Widget(const ::TCSpinEdit& control) {
    return static_cast<TQtCSpinEdit*>(Widget(static_cast<const ::TControl&>(control)));
}

// The form file's name of the widget, for uic's setup.
namespace designer {
using TCSpinEdit = TQtCSpinEdit;
}

} // namespace qt
