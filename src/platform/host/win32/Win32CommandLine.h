#pragma once
// The program's words on Windows, from the wide command line, split once (CommandLineWords.h) for
// the editor and kz3save alike.

#include <optional>
#include <string>
#include <vector>

namespace win32 {

// The words after the program's name. `argv` is the process's own, or the end of it that a test
// driver passes on (a program's arguments after the driver's "--"): then `argc` - 1 says how many
// of the last words are meant. The C runtime's argv is never read for the words themselves.
std::vector<std::wstring> ArgumentWords(int argc, char** argv);
// The same words as UTF-8; null for one that UTF-8 cannot carry (a lone surrogate), which no
// other word may stand for.
std::vector<std::optional<std::string>> ArgumentWordsUtf8(int argc, char** argv);

} // namespace win32
