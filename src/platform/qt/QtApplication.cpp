#include "QtApplication.h"

#include "MessageBox.h"
#include "QtForm.h"
#include "QtLanguage.h"

#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>

TNativeApplication::TNativeApplication(int& argc, char** argv, TApplication& owner)
    : QApplication(argc, argv), Owner(owner) {
    // Closing the main form ends the run; the boxes it may leave waiting are not windows that keep
    // the application alive.
    setQuitOnLastWindowClosed(false);
    // Lets desktops match the window to the installed entry and its icon.
    setDesktopFileName(QStringLiteral("kz3editor"));
    qt::InstallTranslators(*this);
}

bool TNativeApplication::notify(QObject* receiver, QEvent* event) {
    try {
        const bool handled = QApplication::notify(receiver, event);
        // The main form has closed for good: the application ends with it.
        if (event->type() == QEvent::Close && event->isAccepted() && Owner.MainForm() != nullptr &&
            receiver == NativeWindow(*Owner.MainForm()))
            Owner.Terminate();
        return handled;
    } catch (const std::exception& error) {
        Owner.ShowException(error);
        return false;
    }
}

void TApplication::TNativeApplicationDeleter::operator()(TNativeApplication* application) const {
    delete application;
}

TApplication::TApplication(int& argc, char** argv)
    : Native(new TNativeApplication(argc, argv, *this)) {
    Application = this;
}

TApplication::~TApplication() {
    Main.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Queue(std::function<void()> call) {
    QTimer::singleShot(0, Native.get(), std::move(call));
}

void TApplication::Run() {
    if (!Main)
        return;
    Main->Show();
    Native->exec();
}

void TApplication::Terminate() {
    CloseAllMessageBoxes();
    Native->quit();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    // The bytes as given: a name that is not UTF-8 still names its own file.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

std::vector<std::optional<std::string>> ProgramWords(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    return {arguments.begin(), arguments.end()};
}

const char* SystemHelpWord() {
    // "/?" is a file name here.
    return nullptr;
}

const char* SystemUsageText() {
    return nullptr;
}

void AnswerCommandLine(const std::string& text, const std::string& /*title*/, bool error) {
    std::fputs(text.c_str(), error ? stderr : stdout);
}
