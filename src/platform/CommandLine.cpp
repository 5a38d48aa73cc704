#include "CommandLine.h"

#include "Placeholders.h"

namespace {

constexpr std::string_view LanguageOption = "--language";

bool IsLanguageOption(std::string_view word) {
    return word == LanguageOption ||
           word.substr(0, LanguageOption.size() + 1) == std::string_view("--language=");
}

bool IsOption(std::string_view word, TNegativeNumbers numbers) {
    if (word.size() < 2 || word.front() != '-')
        return false;
    return numbers == TNegativeNumbers::AreOptions || !(word[1] >= '0' && word[1] <= '9');
}

} // namespace

std::string TRefusal::Text() const {
    // Fill takes a list; a refusal names at most two words.
    const std::string_view first = Words.size() > 0 ? std::string_view(Words[0]) : "";
    const std::string_view second = Words.size() > 1 ? std::string_view(Words[1]) : "";
    return Fill(Why, {first, second});
}

std::string TRefusal::Line(std::string_view program) const {
    return Fill(CommandLineTexts::RefusalLine, {program, Text()});
}

TCommandLineWalk WalkCommandLine(const std::vector<std::optional<std::string>>& words,
                                 TNegativeNumbers numbers,
                                 const std::function<TTaken(const TArgument&)>& take) {
    TCommandLineWalk walk;
    bool optionsEnded = false;
    // Once the parser has stopped or refused, only --language is still read.
    bool done = false;
    const auto refuse = [&](TRefusal refusal) {
        if (!done)
            walk.Refusal = std::move(refusal);
        done = true;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i]) {
            refuse({CommandLineTexts::UnspellableArgument, {}});
            continue;
        }
        const std::string_view word = *words[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            if (done)
                break;
            continue;
        }
        if (!optionsEnded && IsLanguageOption(word)) {
            // "--language=en", or the next word; a null one is no value and stays a word.
            std::string_view value;
            if (word.size() > LanguageOption.size())
                value = word.substr(LanguageOption.size() + 1);
            else if (i + 1 < words.size() && words[i + 1])
                value = *words[++i];
            if (const auto named = LanguageNamed(value))
                walk.Language = named;
            else
                refuse({CommandLineTexts::UnknownLanguage, {std::string(value)}});
            continue;
        }
        if (done)
            continue;
        TTaken taken = take({word, !optionsEnded && IsOption(word, numbers), optionsEnded});
        if (taken.Refusal)
            refuse(std::move(*taken.Refusal));
        else if (taken.Stop)
            done = true;
    }
    return walk;
}
