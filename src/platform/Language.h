#pragma once
// The language of the program's texts: Japanese, as the editor was designed, or English. A text
// is named by its context and its Japanese source; the back end's catalogue gives the English.

#include <optional>
#include <string>
#include <string_view>

enum class TLanguage { Japanese, English };

// A text of the catalogue. KZ3_TEXT marks it for lupdate (an alias of QT_TRANSLATE_NOOP), so that
// the catalogue's source list is made from the code.
struct TText {
    const char* Context;
    const char* Source;
    // The text in the program's language, UTF-8, alive until the program ends.
    operator const char*() const;
    std::string Str() const { return static_cast<const char*>(*this); }
};
#define KZ3_TEXT(context, source) (TText{context, source})

// `source` in the program's language: the catalogue's entry, else `source` itself. The program's
// catalogue defines it (on Windows it is compiled into the program that holds the texts).
const char* Translate(const char* context, const char* source);

// Inline, so that the code that uses a text is what asks for the catalogue.
inline TText::operator const char*() const {
    return Translate(Context, Source);
}

// "ja" or "en" (any case), else nothing.
std::optional<TLanguage> LanguageNamed(std::string_view name);

// The Linux rule: the locale is the first set of LC_ALL, LC_MESSAGES and LANG; none, C or POSIX
// means Japanese. Otherwise LANGUAGE's first entry when set (as gettext reads it), else the
// locale: Japanese for "ja…", English for any other.
TLanguage LanguageOfLocale(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang);

// The user's interface language as the system says it (Linux: the environment, Windows: the
// user's UI language).
TLanguage SystemLanguage();

// The program's language: `chosen` (the command line's --language), else KZ3_LANGUAGE when it
// names one, else the system's.
TLanguage ChooseLanguage(std::optional<TLanguage> chosen = std::nullopt);

// Set once at start, before any window; until then the language is ChooseLanguage().
void SetLanguage(TLanguage language);
TLanguage CurrentLanguage();
