#include "EditorMain.h"

#include "Application.h"
#include "EditorCommandLine.h"
#include "Texts.h"
#include "Unit1.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

int RunEditor(int& argc, char** argv, const std::function<void(TApplication&)>& beforeRun) {
    // Answered before any window: --help, --version and a mistake need no display.
    // UTF-8 arguments on every system; the parser keeps their bytes as given, and refuses a word
    // the system could not spell (null here). The language comes from the same parse, and is set
    // before any text is made.
    const TCommandLine line = ParseCommandLine(ProgramWords(argc, argv));
    SetLanguage(ChooseLanguage(line.Language));
    switch (line.Action) {
    case TCommandLine::TAction::Help:
        AnswerCommandLine(UsageText(), Texts::Title.Str(), false);
        return 0;
    case TCommandLine::TAction::Version:
        AnswerCommandLine(VersionText(), Texts::Title.Str(), false);
        return 0;
    case TCommandLine::TAction::Refuse:
        AnswerCommandLine(RefusalText(line), Texts::Title.Str(), true);
        return 2;
    case TCommandLine::TAction::Run:
        break;
    }
    SetCopiesBeforeWrites(!line.NoBackup);

    // The toolkit is shown only the program's name (see EditorCommandLine.h).
    int toolkitArgc = argc > 0 ? 1 : 0;
    TApplication application(toolkitArgc, argv);
    try {
        Application->Initialize();
        Application->SetTitle(Texts::Title.Str());
        Application->CreateForm(Form1);
        if (!line.File.empty()) {
            // Run() shows the window before the loop gets to this.
            Application->Queue([path = line.File] {
                if (Form1 != nullptr && !Form1->Closed())
                    Form1->ChooseSave(path);
            });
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
