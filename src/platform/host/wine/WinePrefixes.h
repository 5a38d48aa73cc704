#pragma once
// Where the game's Wine prefix is when $WINEPREFIX names none. Players run Wine through
// launchers, each with prefixes of its own; the one whose machine hive registers the game is
// the prefix the registry and the path mapping read. Everything here only reads, and nothing
// found is kept beyond the run.

#include <string>
#include <vector>

// Folders of this machine, as its file system's bytes.
using TFolders = std::vector<std::string>;

// The prefixes to look at under `home`, in this order: ~/.wine; Lutris (~/Games/*, then the
// prefixes its game files name, then those its Flatpak's name); Bottles (its own folder, then
// the Flatpak's); PlayOnLinux; Steam's Proton prefixes (compatdata/*/pfx in every library of
// each Steam installation); Heroic (its default folder's prefixes, then those its games'
// configurations name, then its Flatpak's), each as <prefix> and then <prefix>/pfx.
// Folders are taken in name order; a prefix named twice may be listed twice.
TFolders LauncherPrefixes(const std::string& home);

// Who made a prefix, to name it to the player.
enum class TLauncher {
    Wine,
    Lutris,
    LutrisFlatpak,
    Bottles,
    BottlesFlatpak,
    PlayOnLinux,
    Steam,
    SteamFlatpak,
    Heroic,
    HeroicFlatpak
};

struct TLauncherPrefix {
    TLauncher Launcher;
    // The prefix's folder's name; for a Proton prefix (…/<name>/pfx), the name of the folder
    // that holds it: Steam's appid, Heroic's game.
    std::string Name;
    std::string Path;
    // The game's name as the launcher shows it, as UTF-8, where the launcher's files give one
    // (Steam's manifest of the app in the same library); empty otherwise. Only FoundPrefixes
    // reads it.
    std::string Title;
};

// LauncherPrefixes(home), each with who made it.
std::vector<TLauncherPrefix> LauncherPrefixList(const std::string& home);

// Of LauncherPrefixList(home), those that are prefixes (a system.reg that is a regular file and
// a drive_c folder), each once, in the same order, with their games' names where known.
std::vector<TLauncherPrefix> FoundPrefixes(const std::string& home);

// Of `prefixes`, the one whose system.reg holds HKEY_LOCAL_MACHINE\machineSubKey (by the
// registry's own rules) and changed last; of several as new, the first. Empty when none does.
// Hives are read newest first, and only until one holds the key.
std::string NewestPrefixHolding(const TFolders& prefixes, const char* machineSubKey);

// Makes WinePrefix() the prefix that registers machineSubKey, for the rest of the run: with
// $WINEPREFIX set, that alone counts; otherwise the newest of the launchers' prefixes that
// holds the key, or ~/.wine when none does.
void ChooseWinePrefix(const char* machineSubKey);
