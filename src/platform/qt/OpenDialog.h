#pragma once
// TOpenDialog: the file-open dialog as a component of the form. It is never shown inside the
// window; Execute() runs a modal QFileDialog. Its texts are UTF-8 fields, as on Win32; it stays a
// widget only so that the form's resource can make it and set its title and filter.

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

class TOpenDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title READ TitleProperty WRITE SetTitleProperty)
    Q_PROPERTY(QString Filter READ FilterProperty WRITE SetFilterProperty)
public:
    explicit TOpenDialog(QWidget* parent = nullptr);

    std::string Title;
    // "description|pattern|description|pattern…"; the first pair is offered first. Patterns
    // match regardless of case.
    std::string Filter;
    std::string InitialDir;
    // Empty until a file is confirmed; afterwards the full path of the last one. Names of files
    // that do not exist are accepted.
    std::string FileName;

    // True when the user confirmed a file.
    bool Execute();

    // Test seam: the next Execute() answers with this file name (or a cancel) without showing.
    static void SetNextFileName(std::string_view path);
    static void SetNextCancel();
    static void ClearScript();

private:
    QString TitleProperty() const { return QString::fromStdString(Title); }
    void SetTitleProperty(const QString& title) { Title = title.toStdString(); }
    QString FilterProperty() const { return QString::fromStdString(Filter); }
    void SetFilterProperty(const QString& filter) { Filter = filter.toStdString(); }
};
