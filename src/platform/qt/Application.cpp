#include "Application.h"

#include "MessageBox.h"

#include <QEvent>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Closing the main form ends the run; the boxes it may leave waiting are not windows that keep
    // the application alive.
    setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
    Owned.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

// Kept to ourselves: as Qt's display name it would be appended to every window's caption.
void TApplication::SetTitle(const QString& title) {
    TitleText = title;
}

void TApplication::AdoptMainForm(QWidget* form) {
    Owned.reset(form);
    Main = form;
}

void TApplication::Run() {
    if (!Main)
        return;
    Main->show();
    exec();
}

void TApplication::Terminate() {
    CloseAllMessageBoxes();
    quit();
}

void TApplication::ShowException(const std::exception& error) {
    MessageBoxA(nullptr, error.what(), TitleText.toUtf8().constData(), MB_OK | MB_ICONERROR);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        const bool handled = QApplication::notify(receiver, event);
        // The main form has closed for good: the application ends with it.
        if (event->type() == QEvent::Close && event->isAccepted() && Main && receiver == Main)
            Terminate();
        return handled;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}
