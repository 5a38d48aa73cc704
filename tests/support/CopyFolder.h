#pragma once
// Where the tests look for the copies the programs make before a write, found as a player would:
// the data folder the system's environment names, and the folder whose path.txt names the save.

#include <filesystem>
#include <vector>

// $XDG_DATA_HOME/kz3editor/backups on Linux, %LOCALAPPDATA%\kz3editor\backups on Windows, as
// this process's environment says.
std::filesystem::path CopyRoot();

// The copies of `save` under `root`: the files of the folder whose path.txt names the same file,
// oldest first by name, leaving path.txt out. Empty when there is none.
std::vector<std::filesystem::path> CopiesOf(const std::filesystem::path& save,
                                            const std::filesystem::path& root = CopyRoot());
