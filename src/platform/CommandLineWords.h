#pragma once
// The words of a Windows command line (GetCommandLineW), split as the Microsoft C runtime splits
// it into argv. Plain code on wide strings, so both programs split alike on every system, and
// the rules can be tried where there is no Windows.

#include <string>
#include <string_view>
#include <vector>

// The program's name first, then its arguments; a line that is empty or starts with white space
// gives an empty name. Nothing is looked up or expanded: the words as typed, quotes resolved.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);
