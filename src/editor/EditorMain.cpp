#include "EditorMain.h"

#include "Application.h"
#include "CommandLine.h"
#include "Texts.h"
#include "Unit1.h"

#include <QFile>
#include <QTimer>
#include <cstdio>
#include <exception>

int RunEditor(int& argc, char** argv, const std::function<void(TApplication&)>& beforeRun) {
    // Answered before any window: --help, --version and a mistake need no display.
    const TCommandLine line = ParseCommandLine(argc, argv);
    switch (line.Action) {
    case TCommandLine::TAction::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case TCommandLine::TAction::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TCommandLine::TAction::Refuse:
        std::fprintf(stderr, "kz3editor: %s (see kz3editor --help)\n", line.Problem.c_str());
        return 2;
    case TCommandLine::TAction::Run:
        break;
    }

    // Qt is shown only the program's name (see CommandLine.h).
    int qtArgc = argc > 0 ? 1 : 0;
    TApplication application(qtArgc, argv);
    // Lets desktops match the window to the installed entry and its icon.
    application.setDesktopFileName(QStringLiteral("kz3editor"));
    try {
        Application->Initialize();
        Application->SetTitle(QString::fromUtf8(Texts::Title));
        Application->CreateForm(Form1);
        if (!line.File.empty()) {
            // Run() shows the window before the loop gets to this.
            const QString path = QFile::decodeName(line.File.c_str());
            QTimer::singleShot(0, Form1, [path] { Form1->ChooseSave(path); });
        }
        if (beforeRun)
            beforeRun(application);
        Application->Run();
    } catch (const std::exception& error) {
        // Shown, and the run still ends normally.
        Application->ShowException(error);
    }
    return 0;
}
