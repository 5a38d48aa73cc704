#pragma once
// The editor's command line: kz3editor [--language ja|en] [--no-backup]
// [--help | --version | [--] FILE].
// Qt's own options are not taken, so that a save whose name looks like one of them is still a
// save; Qt's environment variables (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, …) serve instead. The
// texts are in the program's language, so that is chosen (ChosenLanguage) before the parse.
// A null word stands for one the system could not spell in UTF-8 (ProgramWords): it is refused,
// as no file can be named by it. The system's own help word (SystemHelpWord, "/?" on Windows)
// is --help.

#include "Language.h"

#include <optional>
#include <string>

struct TCommandLine {
    enum class TAction { Run, Help, Version, Refuse };
    TAction Action = TAction::Run;
    // Run: the save to open at start, native bytes as given; empty when none is named.
    std::string File;
    // Refuse: what is wrong with the command line, as one line for the user.
    std::string Problem;
    // --language, when given.
    std::optional<TLanguage> Language;
    // --no-backup: no copy of the save before its first change.
    bool NoBackup = false;
};

// The language --language names, the last one that names one; nothing when none does.
std::optional<TLanguage> ChosenLanguage(int argc, const char* const* argv);

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The line a refused command line shows (on standard error on Linux), with its line break.
std::string RefusalText(const std::string& problem);
// What --help and --version print, each ending in a line break.
std::string UsageText();
std::string VersionText();
