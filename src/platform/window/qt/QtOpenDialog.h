#pragma once
// The open dialog as the form's resource holds it: a hidden widget that carries the title and
// filter the form file gives, for the form to hand to its TOpenDialog (OpenDialog.h), which runs
// the dialog.

#include <QString>
#include <QWidget>

namespace qt {

class TQtOpenDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QString Filter MEMBER Filter)
public:
    explicit TQtOpenDialog(QWidget* parent = nullptr);

    QString Title;
    QString Filter;
};

} // namespace qt
