#include "SaveCommandLine.h"

#include "Kz3SaveTexts.h"
#include "SaveLayout.h"
#include "Unit1FormTable.h"

#include <iterator>

using SaveTexts::Fill;
using TAction = TInvocation::TAction;

namespace {

// The window's selector lists the stocks and, last, all of them.
static_assert(std::size(form::Unit1::ComboBox1Items) == savedata::AllStocksIndex + 1);

TInvocation Refuse(std::string problem) {
    TInvocation invocation;
    invocation.Action = TAction::Refuse;
    invocation.Problem = std::move(problem);
    return invocation;
}

// Decimal digits only, as a value no larger than `maximum`: a sign, a space or a fraction is a
// mistake, not a number the window's field would have turned into 0.
enum class TNumber { Fine, NotANumber, OutOfRange };
TNumber ParseNumber(std::string_view word, std::int64_t maximum, std::int64_t& value) {
    if (word.empty())
        return TNumber::NotANumber;
    bool negative = false;
    if (word.front() == '-' && word.size() > 1) {
        negative = true;
        word.remove_prefix(1);
    }
    value = 0;
    bool tooLarge = false;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return TNumber::NotANumber;
        if (!tooLarge) {
            value = value * 10 + (c - '0');
            tooLarge = value > maximum;
        }
    }
    return negative || tooLarge ? TNumber::OutOfRange : TNumber::Fine;
}

// A fullwidth ASCII character (U+FF01 to U+FF5E, three bytes) as its ASCII one, and letters in
// lower case, so that ＡＤＫ, ADK and adk name one stock.
std::string Folded(std::string_view text) {
    std::string folded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xEF && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            // U+FF01..U+FF3F is EF BC 81..BF, U+FF40..U+FF5E is EF BD 80..9E.
            if ((b1 == 0xBC && b2 >= 0x81) || (b1 == 0xBD && b2 <= 0x9E)) {
                c = static_cast<unsigned char>((b1 == 0xBC ? b2 - 0x81 + 0x21 : b2 - 0x80 + 0x60));
                i += 2;
            }
        }
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        folded += static_cast<char>(c);
    }
    return folded;
}

bool IsOption(std::string_view word) {
    // A lone "-" and a negative number are values; a negative number is then out of range.
    if (word.size() < 2 || word.front() != '-')
        return false;
    return !(word[1] >= '0' && word[1] <= '9');
}

constexpr std::string_view LanguageOption = "--language";

bool IsLanguageOption(std::string_view word) {
    return word == LanguageOption || word.substr(0, LanguageOption.size() + 1) == "--language=";
}

// The value of the --language at arguments[i] ("--language=en" or "--language en"); `i` moves
// past it. Empty when it has none.
std::string_view LanguageValue(const std::vector<std::string>& arguments, std::size_t& i) {
    const std::string_view word = arguments[i];
    if (word.size() > LanguageOption.size())
        return word.substr(LanguageOption.size() + 1);
    if (i + 1 < arguments.size())
        return arguments[++i];
    return {};
}

} // namespace

std::optional<TLanguage> ChosenLanguage(const std::vector<std::string>& arguments) {
    std::optional<TLanguage> chosen;
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i)
        if (IsLanguageOption(arguments[i]))
            if (const auto named = LanguageNamed(LanguageValue(arguments, i)))
                chosen = named;
    return chosen;
}

std::string_view StockName(int index) {
    if (index < 0 || index > savedata::AllStocksIndex)
        return {};
    return form::Unit1::ComboBox1Items[index];
}

std::optional<int> StockOfWord(std::string_view word) {
    std::int64_t number = 0;
    if (ParseNumber(word, savedata::StockCount, number) == TNumber::Fine && number >= 1)
        return static_cast<int>(number - 1);
    const std::string folded = Folded(word);
    if (folded == "all")
        return savedata::AllStocksIndex;
    for (int i = 0; i <= savedata::AllStocksIndex; ++i)
        if (!folded.empty() && Folded(StockName(i)) == folded)
            return i;
    return std::nullopt;
}

TInvocation ParseInvocation(const std::vector<std::string>& arguments) {
    TInvocation invocation;
    std::vector<std::string> words;
    bool json = false, dryRun = false, force = false, noBackup = false, optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !IsOption(argument)) {
            words.push_back(argument);
            continue;
        }
        // Chosen before anything is said (ChosenLanguage); here only checked.
        if (IsLanguageOption(argument)) {
            const std::string_view value = LanguageValue(arguments, i);
            if (!LanguageNamed(value))
                return Refuse(Fill(SaveTexts::UnknownLanguage, {value}));
            continue;
        }
        // --help and --version answer whatever else is given.
        if (argument == "--help") {
            invocation.Action = TAction::Help;
            return invocation;
        }
        if (argument == "--version") {
            invocation.Action = TAction::Version;
            return invocation;
        }
        if (argument == "--json")
            json = true;
        else if (argument == "--dry-run")
            dryRun = true;
        else if (argument == "--force")
            force = true;
        else if (argument == "--no-backup")
            noBackup = true;
        else
            return Refuse(Fill(SaveTexts::UnknownOption, {argument}));
    }
    if (words.empty())
        return Refuse(SaveTexts::NoCommand.Str());

    const std::string& command = words.front();
    std::size_t values = 0;
    if (command == "show") {
        invocation.Action = TAction::Show;
    } else if (command == "set-cash") {
        invocation.Action = TAction::SetCash;
        values = 1;
    } else if (command == "set-shares") {
        invocation.Action = TAction::SetShares;
        values = 2;
    } else if (command == "remove-loan") {
        invocation.Action = TAction::RemoveLoan;
        values = 1;
    } else if (command == "backups") {
        invocation.Action = TAction::Backups;
    } else if (command == "restore") {
        invocation.Action = TAction::Restore;
        values = 1;
    } else {
        return Refuse(Fill(SaveTexts::UnknownCommand, {command}));
    }
    const bool writes = invocation.Action != TAction::Show && invocation.Action != TAction::Backups;
    if (noBackup && !writes)
        return Refuse(Fill(SaveTexts::OptionNotForCommand, {"--no-backup", command}));
    if (json && invocation.Action != TAction::Show)
        return Refuse(Fill(SaveTexts::OptionNotForCommand, {"--json", command}));
    if (dryRun && !writes)
        return Refuse(Fill(SaveTexts::OptionNotForCommand, {"--dry-run", command}));
    if (force && !writes)
        return Refuse(Fill(SaveTexts::OptionNotForCommand, {"--force", command}));
    if (words.size() < 1 + values + 1) {
        switch (invocation.Action) {
        case TAction::SetCash:
            return Refuse(SaveTexts::MissingAmount.Str());
        case TAction::SetShares:
            return Refuse(SaveTexts::MissingShares.Str());
        case TAction::RemoveLoan:
            return Refuse(SaveTexts::MissingSlot.Str());
        case TAction::Restore:
            return Refuse(SaveTexts::RestoreWords.Str());
        default:
            return Refuse(SaveTexts::MissingFile.Str());
        }
    }

    std::int64_t number = 0;
    switch (invocation.Action) {
    case TAction::SetCash:
        switch (ParseNumber(words[1], 2147483647, number)) {
        case TNumber::NotANumber:
            return Refuse(Fill(SaveTexts::NotANumber, {words[1]}));
        case TNumber::OutOfRange:
            return Refuse(Fill(SaveTexts::CashOutOfRange, {words[1]}));
        case TNumber::Fine:
            invocation.Cash = static_cast<std::int32_t>(number);
        }
        break;
    case TAction::SetShares: {
        const std::optional<int> stock = StockOfWord(words[1]);
        if (!stock)
            return Refuse(Fill(SaveTexts::UnknownStock, {words[1]}));
        invocation.Stock = *stock;
        switch (ParseNumber(words[2], 32767, number)) {
        case TNumber::NotANumber:
            return Refuse(Fill(SaveTexts::NotANumber, {words[2]}));
        case TNumber::OutOfRange:
            return Refuse(Fill(SaveTexts::SharesOutOfRange, {words[2]}));
        case TNumber::Fine:
            invocation.Shares = static_cast<std::int16_t>(number);
        }
        break;
    }
    case TAction::RemoveLoan:
        switch (ParseNumber(words[1], savedata::LoanCount, number)) {
        case TNumber::NotANumber:
            return Refuse(Fill(SaveTexts::NotANumber, {words[1]}));
        case TNumber::OutOfRange:
            return Refuse(Fill(SaveTexts::SlotOutOfRange, {words[1]}));
        case TNumber::Fine:
            if (number < 1)
                return Refuse(Fill(SaveTexts::SlotOutOfRange, {words[1]}));
            invocation.Slot = static_cast<int>(number - 1);
        }
        break;
    case TAction::Restore:
        if (words.size() > 3)
            return Refuse(SaveTexts::RestoreWords.Str());
        if (words[1].empty())
            return Refuse(SaveTexts::EmptyFileName.Str());
        invocation.Copy = words[1];
        break;
    default:
        break;
    }

    for (std::size_t i = 1 + values; i < words.size(); ++i) {
        if (words[i].empty())
            return Refuse(SaveTexts::EmptyFileName.Str());
        invocation.Files.push_back(words[i]);
    }
    invocation.Json = json;
    invocation.DryRun = dryRun;
    invocation.Force = force;
    invocation.NoBackup = noBackup;
    return invocation;
}
