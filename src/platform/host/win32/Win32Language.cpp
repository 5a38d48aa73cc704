/*
 * Chooses Japanese for a Japanese Windows interface, whatever its regional variant, else English.
 */
#include "Language.h"

#include <windows.h>

TLanguage SystemLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? TLanguage::Japanese
                                                                      : TLanguage::English;
}
