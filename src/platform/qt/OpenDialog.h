#pragma once
// TOpenDialog: the file-open dialog as a component of the form. It is never shown inside the
// window; Execute() runs a modal QFileDialog.

#include <QString>
#include <QWidget>

class TOpenDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
public:
    explicit TOpenDialog(QWidget* parent = nullptr);

    QString Title() const { return TitleText; }
    void SetTitle(const QString& title) { TitleText = title; }
    // "description|pattern|description|pattern…"; the first pair is offered first. Patterns
    // match regardless of case.
    QString Filter() const { return FilterText; }
    void SetFilter(const QString& filter) { FilterText = filter; }
    QString InitialDir() const { return InitialDirText; }
    void SetInitialDir(const QString& dir) { InitialDirText = dir; }
    // Empty until a file is confirmed; afterwards the full path of the last one. Names of files
    // that do not exist are accepted.
    QString FileName() const { return FileNameText; }
    void SetFileName(const QString& name) { FileNameText = name; }

    // True when the user confirmed a file.
    bool Execute();

    // Test seam: the next Execute() answers with this file name (or a cancel) without showing.
    static void SetNextFileName(const QString& path);
    static void SetNextCancel();
    static void ClearScript();

private:
    QString TitleText;
    QString FilterText;
    QString InitialDirText;
    QString FileNameText;
};
