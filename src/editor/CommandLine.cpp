#include "CommandLine.h"

#include "Licence.h"

#include <string_view>

namespace {

TCommandLine Refuse(std::string problem) {
    TCommandLine line;
    line.Action = TCommandLine::TAction::Refuse;
    line.Problem = std::move(problem);
    return line;
}

} // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine line;
    int given = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        ++given;
        // A lone "-" names a file of that name: the editor reads no standard input.
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--help")
                line.Action = TCommandLine::TAction::Help;
            else if (argument == "--version")
                line.Action = TCommandLine::TAction::Version;
            else
                return Refuse("unknown option '" + std::string(argument) + "'");
            continue;
        }
        if (argument.empty())
            return Refuse("the file name is empty");
        line.File = argument;
    }
    if (given > 1)
        return Refuse("too many arguments: the editor opens one save file");
    if (line.Action != TCommandLine::TAction::Run)
        line.File.clear();
    return line;
}

std::string UsageText() {
    return "Usage: kz3editor [FILE]\n"
           "Edits a save file (AV?.DAT) of the game Kazamidori 3 (カザミドリ３). With FILE, the\n"
           "editor opens it at start as if it had been chosen with 選択.\n"
           "\n"
           "  --help       show this help and exit\n"
           "  --version    show the version and the licence and exit\n"
           "  --           take the next argument as the file, even if it begins with '-'\n"
           "\n"
           "Qt's own command-line options are not taken; its environment variables, such as\n"
           "QT_QPA_PLATFORM and QT_STYLE_OVERRIDE, are.\n";
}

std::string VersionText() {
    return std::string("kz3editor ") + Kz3Version + "\n\n" + Kz3Licence;
}
