// For a suite of the platform without the editor: a program without a catalogue shows its
// sources as they are.

#include "Language.h"

const char* Translate(const char*, const char* source) {
    return source;
}
