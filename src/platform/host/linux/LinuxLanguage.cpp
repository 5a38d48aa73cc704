// The user's interface language on Linux, from the environment as gettext reads it.

#include "Language.h"

#include <cstdlib>

TLanguage SystemLanguage() {
    return LanguageOfLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                            std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
