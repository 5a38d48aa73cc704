#pragma once
// The Qt widgets behind the form's controls (Controls.h) whose behaviour differs from Qt's own.
// The form file names them by their neutral names; the form's resource makes these.

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace qt {

// A label that sizes itself to its text whenever the text changes.
class TQtLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TQtLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
};

// An editable drop-down list that inserts nothing. OnChange is raised when the user picks an entry
// and on every edit typed into its field, never on a selection made from code. After typing, the
// current index is the entry whose text equals the typed text, else -1. The mouse wheel picks
// only while the list has the focus.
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

// A report list: columns, whole-row single selection that stays visible without the focus, no
// editing, no sorting, no root decoration. OnDblClick is raised by a double click anywhere in it.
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

} // namespace qt
