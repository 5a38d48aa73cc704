#pragma once
// kz3save's command line: a command, its values, its files, and the options that go with it.
// Everything is checked here, before any file is touched, so that a mistake reads or writes
// nothing. The words are walked as the editor's are (CommandLine.h); the commands and the
// options are tables in SaveCommandLine.cpp, where a new one is one row.

#include "CommandLine.h"
#include "Language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TInvocation {
    enum class TAction {
        Help,
        Version,
        Refuse,
        Show,
        SetCash,
        SetShares,
        RemoveLoan,
        Backups, // the copies of each file
        Restore, // Copy's bytes into the one file
    };
    TAction Action = TAction::Refuse;
    bool Json = false;
    bool DryRun = false;
    bool Force = false;
    bool NoBackup = false;           // no copy before a write
    std::string Copy;                // Restore: the copy, as given
    std::int32_t Cash = 0;           // SetCash, units of 10 yen: 0 to 2147483647
    int Stock = 0;                   // SetShares: 0 to 35 one stock, 36 all
    std::int16_t Shares = 0;         // SetShares, units of 10 shares: 0 to 32767
    int Slot = 0;                    // RemoveLoan: 0 to 4 (the command line counts from 1)
    std::vector<std::string> Files;  // as given: the system's own encoding of file names
    std::optional<TRefusal> Refusal; // Refuse: what is wrong
    // --language, when given ("--language en", "--language=ja"; the last one that names one),
    // wherever it stands, so that even --help and the refusal of a mistake before it are in
    // that language.
    std::optional<TLanguage> Language;
};

// `words` are those after the program's name; a null one (the system could not spell it) is
// refused before anything else, wherever it stands.
TInvocation ParseInvocation(const std::vector<std::optional<std::string>>& words);

// The stock a word names: its number 1 to 36, its name as the window lists it (fullwidth and
// halfwidth letters alike, any case), or "all" / the window's all-stocks entry: 0 to 35, or 36
// for all. Nothing when it names none.
std::optional<int> StockOfWord(std::string_view word);

// The names of the 36 stocks and of the all-stocks entry, in their order (UTF-8; StockNames.h).
std::string_view StockName(int index);
