#include "Paths.h"

std::string ExtractFileName(std::string_view path) {
    // Both slashes separate folders on Windows, and a drive's colon ends the drive ("C:AV1.DAT").
    // npos + 1 is 0: a name without a folder is all name.
    return std::string(path.substr(path.find_last_of("\\/:") + 1));
}
