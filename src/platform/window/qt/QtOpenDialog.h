#pragma once
// The open dialog as the form's resource holds it: a hidden widget that carries the title and
// filter the form file gives, for the form to hand to its TOpenDialog (OpenDialog.h), which runs
// the dialog.

#include <QString>
#include <QWidget>

class QFontMetrics;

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

// A prefix's name as the side bar shows it in `width` pixels: whole where it fits, else with the
// middle of the prefix's own name elided, between the launcher's ("Steam: ") and the drive
// (" — C:"), which stay whole.
QString ElidedPlaceName(const QString& head, const QString& name, const QString& tail,
                        const QFontMetrics& metrics, int width);

} // namespace qt
