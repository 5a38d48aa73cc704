#include "Paths.h"

std::string ExtractFileName(std::string_view path) {
    // npos + 1 is 0: a name without a folder is all name.
    return std::string(path.substr(path.rfind('/') + 1));
}
