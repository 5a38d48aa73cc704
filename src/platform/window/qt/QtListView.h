#pragma once
// A list view on Qt: a report list with columns, whole-row single selection that stays visible
// without the focus, no editing, no sorting, no root decoration. OnDblClick is raised by a double
// click anywhere in it.

#include "QtControl.h"

#include <QTreeWidget>

namespace qt {

class TQtListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TQtListView(QWidget* parent = nullptr);
signals:
    void OnDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void KeepSelectionVisible();
};

extern const TControlKind ListViewKind;

inline TQtListView* Widget(const ::TListView& control) {
    return static_cast<TQtListView*>(Widget(static_cast<const ::TControl&>(control)));
}

// The form file's name of the widget, for uic's setup.
namespace designer {
using TListView = TQtListView;
}

} // namespace qt
