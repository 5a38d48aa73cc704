#pragma once
// A combo box on Qt: an editable drop-down list that inserts nothing. OnChange is raised when the
// user picks an entry and on every edit typed into its field, never on a selection made from
// code. After typing, the current index is the entry whose text equals the typed text, else -1.
// The mouse wheel picks only while the list has the focus.

#include "QtControl.h"

#include <QComboBox>

namespace qt {

class TQtComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TQtComboBox(QWidget* parent = nullptr);
signals:
    void OnChange();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void TextTyped(const QString& text);
};

extern const TControlKind ComboBoxKind;

inline TQtComboBox* Widget(const ::TComboBox& control) {
    return static_cast<TQtComboBox*>(Widget(static_cast<const ::TControl&>(control)));
}

// The form file's name of the widget, for uic's setup.
namespace designer {
using TComboBox = TQtComboBox;
}

} // namespace qt
