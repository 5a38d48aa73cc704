#include "EditorMain.h"

#include "Application.h"
#include "CommandLine.h"
#include "Texts.h"
#include "Unit1.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

int RunEditor(int& argc, char** argv, const std::function<void(TApplication&)>& beforeRun) {
    // Answered before any window: --help, --version and a mistake need no display.
    // UTF-8 arguments on every system; the parser keeps their bytes as given, and refuses a word
    // the system could not spell (null here).
    const std::vector<std::optional<std::string>> arguments = ProgramWords(argc, argv);
    std::vector<const char*> words{argc > 0 ? argv[0] : "kz3editor"};
    for (const std::optional<std::string>& argument : arguments)
        words.push_back(argument ? argument->c_str() : nullptr);
    SetLanguage(ChooseLanguage(ChosenLanguage(static_cast<int>(words.size()), words.data())));
    const TCommandLine line = ParseCommandLine(static_cast<int>(words.size()), words.data());
    switch (line.Action) {
    case TCommandLine::TAction::Help:
        AnswerCommandLine(UsageText(), Texts::Title.Str(), false);
        return 0;
    case TCommandLine::TAction::Version:
        AnswerCommandLine(VersionText(), Texts::Title.Str(), false);
        return 0;
    case TCommandLine::TAction::Refuse:
        AnswerCommandLine(RefusalText(line.Problem), Texts::Title.Str(), true);
        return 2;
    case TCommandLine::TAction::Run:
        break;
    }
    SetCopiesBeforeWrites(!line.NoBackup);

    // The toolkit is shown only the program's name (see CommandLine.h).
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
