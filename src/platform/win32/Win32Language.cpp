#include "Language.h"

#include <windows.h>

TLanguage SystemLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? TLanguage::Japanese
                                                                      : TLanguage::English;
}

const char* Translate(const char*, const char* source) {
    return source;
}
