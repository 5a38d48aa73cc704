#pragma once
// Where the tests find the copies the programs make before a write, as a player would: the folder
// under the backup folder whose path.txt names the save.

#include <filesystem>
#include <vector>

// The copies of `save` under `root` (the backup folder): the files of the folder whose path.txt
// names the same file, oldest first by name, leaving path.txt out. Empty when there is none.
std::vector<std::filesystem::path> CopiesOf(const std::filesystem::path& save,
                                            const std::filesystem::path& root);
