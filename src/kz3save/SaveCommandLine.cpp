#include "SaveCommandLine.h"

#include "Kz3SaveTexts.h"
#include "SaveLayout.h"
#include "StockNames.h"

using TAction = TInvocation::TAction;

namespace {

TRefusal Refusal(const TText& why, std::string word = {}, std::string other = {}) {
    return {why, {std::move(word), std::move(other)}};
}

// Decimal digits only, as a value no larger than `maximum`: a sign, a space or a fraction is a
// mistake, not a number the window's field would have turned into 0. A minus sign makes a number
// out of range, but "-0" is 0, as the window's field takes it.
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
    return (negative && value != 0) || tooLarge ? TNumber::OutOfRange : TNumber::Fine;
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

// What a command takes before its files, each checked and put into the invocation.
enum class TValue { None, Cash, Stock, Shares, Slot, Copy };

// Which options a command goes with: show's (--json), none (backups), or those of the commands
// that write (--dry-run, --force, --no-backup).
enum class TKind { Reads, Lists, Writes };

// The commands. A new one is a row here (and its action, and what it does in Kz3Save.cpp):
// Kind says which options it takes (those of the options' table with the same Kind), Values
// what it takes before its files, OneFile that it takes exactly one, Missing the refusal when
// they or the files are not all given (or, with OneFile, more than one is).
struct TCommand {
    std::string_view Name;
    TAction Action;
    TKind Kind;
    TValue Values[2];
    TText Missing;
    bool OneFile = false;
};
constexpr TCommand Commands[] = {
    {"show", TAction::Show, TKind::Reads, {}, SaveTexts::MissingFile},
    {"set-cash", TAction::SetCash, TKind::Writes, {TValue::Cash}, SaveTexts::MissingAmount},
    {"set-shares",
     TAction::SetShares,
     TKind::Writes,
     {TValue::Stock, TValue::Shares},
     SaveTexts::MissingShares},
    {"remove-loan", TAction::RemoveLoan, TKind::Writes, {TValue::Slot}, SaveTexts::MissingSlot},
    {"backups", TAction::Backups, TKind::Lists, {}, SaveTexts::MissingFile},
    {"restore", TAction::Restore, TKind::Writes, {TValue::Copy}, SaveTexts::RestoreWords, true},
};

// The options besides --help, --version and --language (which go with any command): each for
// the commands of one kind. A new one is a row here and its flag in TInvocation.
struct TOption {
    std::string_view Word;
    bool TInvocation::*Flag;
    TKind For;
};
constexpr TOption Options[] = {
    {"--json", &TInvocation::Json, TKind::Reads},
    {"--dry-run", &TInvocation::DryRun, TKind::Writes},
    {"--force", &TInvocation::Force, TKind::Writes},
    {"--no-backup", &TInvocation::NoBackup, TKind::Writes},
};

std::optional<TRefusal> TakeNumber(const std::string& word, std::int64_t maximum,
                                   const TText& outOfRange, std::int64_t& number) {
    switch (ParseNumber(word, maximum, number)) {
    case TNumber::NotANumber:
        return Refusal(SaveTexts::NotANumber, word);
    case TNumber::OutOfRange:
        return Refusal(outOfRange, word);
    case TNumber::Fine:
        break;
    }
    return std::nullopt;
}

std::optional<TRefusal> TakeValue(TValue value, const std::string& word, TInvocation& invocation) {
    std::int64_t number = 0;
    std::optional<TRefusal> refused;
    switch (value) {
    case TValue::None:
        break;
    case TValue::Cash:
        if (!(refused = TakeNumber(word, 2147483647, SaveTexts::CashOutOfRange, number)))
            invocation.Cash = static_cast<std::int32_t>(number);
        break;
    case TValue::Stock:
        if (const std::optional<int> stock = StockOfWord(word))
            invocation.Stock = *stock;
        else
            refused = Refusal(SaveTexts::UnknownStock, word);
        break;
    case TValue::Shares:
        if (!(refused = TakeNumber(word, 32767, SaveTexts::SharesOutOfRange, number)))
            invocation.Shares = static_cast<std::int16_t>(number);
        break;
    case TValue::Slot:
        // Counted from 1 on the command line.
        if (!(refused = TakeNumber(word, savedata::LoanCount, SaveTexts::SlotOutOfRange, number)))
            if (number < 1)
                refused = Refusal(SaveTexts::SlotOutOfRange, word);
        if (!refused)
            invocation.Slot = static_cast<int>(number - 1);
        break;
    case TValue::Copy:
        if (word.empty())
            refused = Refusal(CommandLineTexts::EmptyFileName);
        else
            invocation.Copy = word;
        break;
    }
    return refused;
}

// The command, its values and its files, once the options are read.
std::optional<TRefusal> TakeCommand(const std::vector<std::string>& words,
                                    TInvocation& invocation) {
    if (words.empty())
        return Refusal(SaveTexts::NoCommand);
    const std::string& name = words.front();
    const TCommand* command = nullptr;
    for (const TCommand& row : Commands)
        if (row.Name == name)
            command = &row;
    if (command == nullptr)
        return Refusal(SaveTexts::UnknownCommand, name);
    invocation.Action = command->Action;
    for (const TOption& option : Options)
        if (invocation.*option.Flag && option.For != command->Kind)
            return Refusal(SaveTexts::OptionNotForCommand, std::string(option.Word), name);
    std::size_t values = 0;
    while (values < std::size(command->Values) && command->Values[values] != TValue::None)
        ++values;
    if (words.size() < 1 + values + 1 || (command->OneFile && words.size() > 1 + values + 1))
        return Refusal(command->Missing);
    for (std::size_t i = 0; i < values; ++i)
        if (auto refused = TakeValue(command->Values[i], words[1 + i], invocation))
            return refused;
    for (std::size_t i = 1 + values; i < words.size(); ++i) {
        if (words[i].empty())
            return Refusal(CommandLineTexts::EmptyFileName);
        invocation.Files.push_back(words[i]);
    }
    return std::nullopt;
}

} // namespace

std::string_view StockName(int index) {
    if (index < 0 || index > savedata::AllStocksIndex)
        return {};
    return savedata::StockNames[static_cast<std::size_t>(index)];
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

TInvocation ParseInvocation(const std::vector<std::optional<std::string>>& words) {
    TInvocation invocation;
    std::vector<std::string> operands;
    const TCommandLineWalk walk =
        WalkCommandLine(words, TNegativeNumbers::AreValues, [&](const TArgument& argument) {
            if (!argument.Option) {
                operands.emplace_back(argument.Word);
                return TTaken{};
            }
            // --help and --version answer whatever else is given.
            if (argument.Word == "--help" || argument.Word == "--version") {
                invocation.Action = argument.Word == "--help" ? TAction::Help : TAction::Version;
                return TTaken{true, std::nullopt};
            }
            for (const TOption& option : Options)
                if (argument.Word == option.Word) {
                    invocation.*option.Flag = true;
                    return TTaken{};
                }
            return TTaken{false,
                          Refusal(CommandLineTexts::UnknownOption, std::string(argument.Word))};
        });
    invocation.Language = walk.Language;
    // A word that cannot be spelled is refused first: it may be a file that no run could name.
    for (const std::optional<std::string>& word : words)
        if (!word)
            invocation.Refusal = Refusal(CommandLineTexts::UnspellableArgument);
    if (!invocation.Refusal)
        invocation.Refusal = walk.Refusal;
    if (!invocation.Refusal && invocation.Action != TAction::Help &&
        invocation.Action != TAction::Version)
        invocation.Refusal = TakeCommand(operands, invocation);
    if (!invocation.Refusal)
        return invocation;
    // A refusal says nothing else.
    TInvocation refused;
    refused.Refusal = std::move(invocation.Refusal);
    refused.Language = invocation.Language;
    return refused;
}
