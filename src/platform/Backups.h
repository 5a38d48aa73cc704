#pragma once
// The player's copies of a save, made before a program changes it: in the player's own data
// folder (Linux: $XDG_DATA_HOME/kz3editor/backups, by default ~/.local/share/…; Windows:
// %LOCALAPPDATA%\kz3editor\backups), never in the game's folder. One folder per save, named by
// the save's folder and file and a digest of its full path, with path.txt holding that path; one
// file per copy, named by the time it was made (UTC), so that no copy matches AV?.DAT. The newest
// KeptCopies are kept. A copy is bytes: nothing here knows the save's format.
//
// Host code, not the save's format: where the player's data lives and how a file is made whole on
// its disk are the system's. The rules (names, which copies stay) are shared in Backups.cpp; the
// calls on the system sit behind TBackupCalls, one implementation per system's host room
// (host/linux/LinuxBackupFolder.cpp, host/win32/Win32BackupFolder.cpp), as SystemFile*.cpp keeps
// the save's own calls.

#include <cstdint>
#include <string>
#include <vector>

namespace backups {

inline constexpr std::size_t KeptCopies = 20;

// False when KZ3_BACKUP is "off" (any case): the player turned copies off.
bool CopiesWantedByEnvironment();

// The backup folder; empty when the system names none (no home, no %LOCALAPPDATA%).
std::string BackupRoot();

// The folder of one save's copies: `root`, then the name of the save's folder and its file name,
// then a digest of its full path (made absolute). Nothing is made on the disk.
std::string FolderOfSave(const std::string& savePath);

enum class TKept { Made, SameAsNewest, Failed };
struct TKeepResult {
    TKept Kept = TKept::Failed;
    std::string Copy; // Made, SameAsNewest: the copy's full path
};

// Stores `bytes`, the whole save as it is now, as the newest copy of `savePath`: written under a
// temporary name in the save's folder of copies, flushed to the disk, then renamed to its own
// name, so that a copy that exists is whole. A copy equal to the newest is not made again. Then
// the oldest beyond KeptCopies go.
TKeepResult KeepCopy(const std::string& savePath, const std::vector<std::uint8_t>& bytes);

// The copies of `savePath`, newest first, as full paths.
std::vector<std::string> CopiesOfSave(const std::string& savePath);

// A copy's time as its name gives it, "2027-01-03 10:45:12 UTC"; empty for a name that is not a
// copy's.
std::string TimeOfCopy(const std::string& copyPath);

// The calls on the system, replaceable so that tests can make each fail. Paths are in the
// system's own encoding of file names (UTF-8 on Windows).
struct TBackupCalls {
    // The player's data folder for the program's copies; empty when the system names none.
    std::string (*Root)();
    // `path` made absolute and, where it can be, with links resolved: what names the save.
    std::string (*FullPath)(const std::string& path);
    // Makes `folder` and every folder above it that is missing.
    bool (*MakeFolders)(const std::string& folder);
    // Writes `bytes` as the whole of `path` (made or emptied), puts them on the disk, closes.
    bool (*WriteFlushed)(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // Renames `from` to `to`, which must not exist yet, and puts the rename on the disk.
    bool (*RenameNew)(const std::string& from, const std::string& to);
    // The names of the files in `folder` (not its folders); empty when it cannot be read.
    std::vector<std::string> (*FileNames)(const std::string& folder);
    bool (*ReadAll)(const std::string& path, std::vector<std::uint8_t>& bytes);
    bool (*Remove)(const std::string& path);
    // `name` inside `folder`, with the system's separator.
    std::string (*Join)(const std::string& folder, const std::string& name);
};
TBackupCalls& BackupCalls();
TBackupCalls SystemBackupCalls();

} // namespace backups
