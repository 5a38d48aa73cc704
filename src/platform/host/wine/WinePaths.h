#pragma once
// Windows paths as the game's registry entries give them, mapped onto this machine through the
// Wine prefix's drive links. Paths of this machine are its file system's bytes.

#include <string>

// The Wine prefix in use: $WINEPREFIX; when that is unset or empty, the prefix last given to
// UseWinePrefix; when that is empty too, ~/.wine. Without its trailing '/'.
std::string WinePrefix();

// The prefix WinePrefix() gives from now on while $WINEPREFIX is unset; empty for ~/.wine.
void UseWinePrefix(const std::string& prefix);

// The user's home folder: $HOME, cleaned of '.', '..' and doubled or trailing '/'; "/" when
// $HOME is unset or empty.
std::string HomeFolder();

// "C:\KZ3\USR" (CP932 bytes) becomes the folder that $WINEPREFIX/dosdevices/c: leads to, followed
// by the path's parts, each matched without regard to case against what exists (a part that does
// not exist is kept as written). A path without a drive ("USR") is only converted: '\' becomes
// '/'. A drive without a link is left to the dialog's own rules, converted the same way.
std::string MapWindowsPath(const std::string& windowsPath);
