#pragma once
// The editor's command line: kz3editor [--language ja|en] [--no-backup]
// [--help | --version | [--] FILE].
// Qt's own options are not taken, so that a save whose name looks like one of them is still a
// save; Qt's environment variables (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, …) serve instead. The
// words are walked as kz3save's are (CommandLine.h); the system's own help word (SystemHelpWord,
// "/?" on Windows) is --help.

#include "CommandLine.h"
#include "Language.h"

#include <optional>
#include <string>
#include <vector>

struct TCommandLine {
    enum class TAction { Run, Help, Version, Refuse };
    TAction Action = TAction::Run;
    // Run: the save to open at start, native bytes as given; empty when none is named.
    std::string File;
    // Refuse: what is wrong with the command line.
    std::optional<TRefusal> Refusal;
    // --language, when given: the program's language is chosen from it before anything is said.
    std::optional<TLanguage> Language;
    // --no-backup: no copy of the save before its first change.
    bool NoBackup = false;
    // Refuse: the problem as one line of text, in the program's language.
    std::string Problem() const { return Refusal ? Refusal->Text() : std::string(); }
};

// The words after the program's name, UTF-8, null for one the system could not spell.
TCommandLine ParseCommandLine(const std::vector<std::optional<std::string>>& words);
// The same from a program's argv (its name first).
TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The line a refused command line shows (on standard error on Linux), with its line break.
std::string RefusalText(const TCommandLine& line);
// What --help and --version print, each ending in a line break. The help is the build's own:
// on Windows its back end's words (SystemUsageText), else the Linux build's; then --no-backup.
std::string UsageText();
std::string VersionText();
