#pragma once
// Every text kz3save shows a person, in one place so that it can become a catalogue. %1, %2, …
// stand for what Fill puts in. The JSON keys are not texts: they never change with a language.

#include <initializer_list>
#include <string>
#include <string_view>

namespace SaveTexts {

inline constexpr char Program[] = "kz3save";

inline constexpr char Usage[] =
    "Usage: kz3save show [--json] FILE...\n"
    "       kz3save set-cash [--dry-run] [--force] AMOUNT FILE...\n"
    "       kz3save set-shares [--dry-run] [--force] STOCK|all COUNT FILE...\n"
    "       kz3save remove-loan [--dry-run] [--force] SLOT FILE...\n"
    "Shows and changes save files (AV?.DAT) of the game Kazamidori 3 (カザミドリ３), with\n"
    "the same bytes and rules as the editor's window.\n"
    "\n"
    "  show          the date, name, cash, the 36 stocks, the value of the holdings,\n"
    "                the loans and the total debt\n"
    "  set-cash      sets the cash: AMOUNT in units of 10 yen, 0 to 2147483647\n"
    "  set-shares    sets the shares held of one stock (its number 1 to 36 or its name)\n"
    "                or of all 36: COUNT in units of 10 shares, 0 to 32767\n"
    "  remove-loan   removes the loan in SLOT (1 to 5); the loans behind it move up\n"
    "\n"
    "  --json        show: one JSON object per file, one per line\n"
    "  --dry-run     say which bytes would change, write nothing\n"
    "  --force       write even while the game is running\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and the licence and exit\n"
    "  --            take every later argument as a value or a file\n"
    "\n"
    "Exit status: 0 every file done, 1 a file refused or a write failed, 2 a mistake in the\n"
    "command line (nothing is read or written then).\n";

// Mistakes in the command line: "kz3save: <problem> (see kz3save --help)".
inline constexpr char UsageLine[] = "kz3save: %1 (see kz3save --help)\n";
inline constexpr char NoCommand[] = "no command given";
inline constexpr char UnknownCommand[] = "unknown command '%1'";
inline constexpr char UnknownOption[] = "unknown option '%1'";
inline constexpr char OptionNotForCommand[] = "%1 does not go with %2";
inline constexpr char MissingAmount[] = "set-cash needs an AMOUNT and at least one FILE";
inline constexpr char MissingShares[] = "set-shares needs a STOCK, a COUNT and at least one FILE";
inline constexpr char MissingSlot[] = "remove-loan needs a SLOT and at least one FILE";
inline constexpr char MissingFile[] = "no FILE given";
inline constexpr char EmptyFileName[] = "a file name is empty";
inline constexpr char NotANumber[] = "'%1' is not a number: write the digits 0 to 9 only";
inline constexpr char CashOutOfRange[] =
    "the cash %1 is out of range: it goes from 0 to 2147483647 (units of 10 yen)";
inline constexpr char SharesOutOfRange[] =
    "the share count %1 is out of range: it goes from 0 to 32767 (units of 10 shares)";
inline constexpr char SlotOutOfRange[] = "there is no loan slot %1: the slots are 1 to 5";
inline constexpr char UnknownStock[] =
    "there is no stock '%1': give its number (1 to 36), its name as kz3save show lists it, or all";

// Refusals of one file: "kz3save: <file>: <why>".
inline constexpr char FileLine[] = "kz3save: %1: %2\n";
inline constexpr char Missing[] = "no such file";
inline constexpr char IsFolder[] = "is a folder, not a save";
inline constexpr char NotRegular[] =
    "is not a regular file (a FIFO, a device or a socket), not a save";
inline constexpr char CannotOpen[] =
    "cannot be opened for reading and writing (read-only, or held by another program)";
inline constexpr char TooShort[] = "is %1 bytes long, too short to be a save (at least 6272)";
inline constexpr char ReadFailed[] = "could not be read";
inline constexpr char EmptySlot[] = "loan slot %1 holds no loan";
inline constexpr char ChangedMeanwhile[] =
    "changed after kz3save read it, or became too short: nothing written";
inline constexpr char WriteFailed[] = "writing failed: the file holds what it held before";
inline constexpr char WriteFailedPartly[] =
    "writing failed and the old bytes could not be put back: the file may hold part of the change";
inline constexpr char CloseFailed[] = "the change is written, but the file could not be closed";
inline constexpr char GameRunning[] =
    "kz3save: the game is running, and its next save would overwrite the change: nothing "
    "written (close the game, or give --force)\n";

// What was done, one line per file on standard output: "<file>: <change>". In units of 10 yen
// and 10 shares.
inline constexpr char Done[] = "%1: %2\n";
inline constexpr char CashChange[] = "cash %1 -> %2 (units of 10 yen)";
inline constexpr char SharesChange[] =
    "shares of %1 %2 -> %3 (units of 10 shares); value of holdings %4 -> %5";
inline constexpr char AllSharesChange[] =
    "shares of all 36 stocks -> %1 (units of 10 shares); value of holdings %2 -> %3";
inline constexpr char LoanChange[] =
    "loan %1 removed (due %2, rate %3, %4 yen), the loans behind it moved up; debt total "
    "%5 -> %6 (units of 10 yen)";
// A dry run says the same change, then each block the command would write.
inline constexpr char DryRun[] = "%1: dry run, nothing written: %2\n";
inline constexpr char Block[] = "  %1 bytes at %2 (%3): %4 -> %5\n";

// show, as text.
inline constexpr char ShowDate[] = "  date        %1\n";
inline constexpr char ShowName[] = "  name        %1\n";
inline constexpr char ShowCash[] = "  cash        %1 x 10 yen = %2 yen\n";
inline constexpr char ShowStocksHead[] = "  stocks      no.  price  held (x 10 shares)  name\n";
inline constexpr char ShowStock[] = "              %1  %2  %3  %4\n";
inline constexpr char ShowHoldingsValue[] =
    "  value of holdings, as stored: %1 (shares held x price)\n";
inline constexpr char ShowLoansHead[] = "  loans       slot  due         rate  amount (yen)\n";
inline constexpr char ShowLoan[] = "              %1     %2  %3  %4\n";
inline constexpr char ShowNoLoans[] = "  loans       none\n";
inline constexpr char ShowDebt[] = "  debt total, as stored: %1 x 10 yen = %2 yen\n";

inline constexpr char VersionHead[] = "kz3save %1\n\n";

// `pattern` with %1 … %9 replaced by the values, in order.
inline std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size())
                text += *(values.begin() + n);
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

} // namespace SaveTexts
