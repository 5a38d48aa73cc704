#include "Language.h"

#include <cstdlib>

namespace {

std::optional<TLanguage> Chosen;

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<TLanguage> LanguageNamed(std::string_view name) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (name.size() != 2)
        return std::nullopt;
    const std::string folded{lower(name[0]), lower(name[1])};
    if (folded == "ja")
        return TLanguage::Japanese;
    if (folded == "en")
        return TLanguage::English;
    return std::nullopt;
}

TLanguage LanguageOfLocale(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang) {
    const char* locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
    if (!IsSet(locale))
        return TLanguage::Japanese;
    const std::string_view name = locale;
    if (name == "C" || name == "POSIX" || StartsWith(name, "C.") || StartsWith(name, "POSIX."))
        return TLanguage::Japanese;
    std::string_view first = name;
    if (IsSet(language)) {
        first = language;
        first = first.substr(0, first.find(':'));
    }
    return StartsWith(first, "ja") ? TLanguage::Japanese : TLanguage::English;
}

TLanguage ChooseLanguage(std::optional<TLanguage> chosen) {
    if (chosen)
        return *chosen;
    const char* variable = std::getenv("KZ3_LANGUAGE");
    if (const auto named = LanguageNamed(variable != nullptr ? variable : ""))
        return *named;
    return SystemLanguage();
}

void SetLanguage(TLanguage language) {
    Chosen = language;
}

TLanguage CurrentLanguage() {
    if (!Chosen)
        Chosen = ChooseLanguage();
    return *Chosen;
}
