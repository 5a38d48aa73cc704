#pragma once
// The application object: owns the QApplication, the title, the main form and the message loop.
// An exception that leaves an event handler is shown to the user and the loop goes on.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <memory>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    QString Title() const { return TitleText; }
    void SetTitle(const QString& title);

    // Builds the main form, the one whose close ends the application.
    template <typename TForm> void CreateForm(TForm*& reference) {
        auto* form = new TForm(this);
        reference = form;
        AdoptMainForm(form);
    }

    // Shows the main form and dispatches events until it has closed.
    void Run();
    // A box with the exception's text under the application's title.
    void ShowException(const std::exception& error);
    // Ends the message loop, also from inside a nested one.
    void Terminate();

    QWidget* MainForm() const { return Main; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void AdoptMainForm(QWidget* form);

    QString TitleText;
    QPointer<QWidget> Main;
    std::unique_ptr<QWidget> Owned;
};

extern TApplication* Application;
