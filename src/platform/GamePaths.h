#pragma once
// Where this machine keeps what a Windows program's registry entries name. On Linux the game runs
// under Wine: its registry and drives are those of the Wine prefix that registers it. On Windows
// they are the machine's own.

#include <string>

// Makes the registry (Registry.h) and LocalPath read the installation whose machine hive holds
// HKEY_LOCAL_MACHINE\machineSubKey, for the rest of the run.
void UseInstallationOf(const char* machineSubKey);

// A Windows path as the registry gives it (CP932 bytes), as a path of this machine (UTF-8).
std::string LocalPath(const std::string& windowsPath);
