#pragma once
// The editor's command line: kz3editor [--help | --version | [--] FILE]. Qt's own options are
// not taken, so that a save whose name looks like one of them is still a save; Qt's environment
// variables (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, …) serve instead.

#include <string>

struct TCommandLine {
    enum class TAction { Run, Help, Version, Refuse };
    TAction Action = TAction::Run;
    // Run: the save to open at start, native bytes as given; empty when none is named.
    std::string File;
    // Refuse: what is wrong with the command line, as one line for the user.
    std::string Problem;
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help and --version print, each ending in a line break.
std::string UsageText();
std::string VersionText();
