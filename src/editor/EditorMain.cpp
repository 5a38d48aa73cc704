#include "EditorMain.h"

#include "Application.h"
#include "Texts.h"
#include "Unit1.h"

#include <exception>

int RunEditor(int& argc, char** argv, const std::function<void(TApplication&)>& beforeRun) {
    TApplication application(argc, argv);
    // Lets desktops match the window to the installed entry and its icon.
    application.setDesktopFileName(QStringLiteral("kz3editor"));
    try {
        Application->Initialize();
        Application->SetTitle(QString::fromUtf8(Texts::Title));
        Application->CreateForm(Form1);
        if (beforeRun)
            beforeRun(application);
        Application->Run();
    } catch (const std::exception& error) {
        // Shown, and the run still ends normally.
        Application->ShowException(error);
    }
    return 0;
}
