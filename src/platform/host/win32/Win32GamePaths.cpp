// On Windows the game's registry entries and paths are the machine's own.

#include "GamePaths.h"

#include "Cp932.h"

void UseInstallationOf(const char*) {}

std::string LocalPath(const std::string& windowsPath) {
    return DecodeCp932(windowsPath.data(), windowsPath.size());
}
