#pragma once
// A label on Qt: a QLabel that sizes itself to its text whenever the text changes.

#include "QtControl.h"

#include <QLabel>

namespace qt {

class TQtLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TQtLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
};

extern const TControlKind LabelKind;

inline TQtLabel* Widget(const ::TLabel& control) {
    return static_cast<TQtLabel*>(Widget(static_cast<const ::TControl&>(control)));
}

// The form file's name of the widget, for uic's setup.
namespace designer {
using TLabel = TQtLabel;
}

} // namespace qt
