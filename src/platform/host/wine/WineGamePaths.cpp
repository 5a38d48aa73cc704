// On Linux the game is a Wine program: its registry and drives are those of a Wine prefix.

#include "GamePaths.h"

#include "WinePaths.h"
#include "WinePrefixes.h"

void UseInstallationOf(const char* machineSubKey) {
    ChooseWinePrefix(machineSubKey);
}

std::string LocalPath(const std::string& windowsPath) {
    return MapWindowsPath(windowsPath);
}
