#pragma once
// Small readers for the launchers' own files that name Wine prefixes: a Lutris game file (YAML,
// as PyYAML writes it), Steam's list of libraries (libraryfolders.vdf, Valve's KeyValues text)
// and its manifest of one game (appmanifest_<appid>.acf, the same format), and Heroic's
// configuration of one game (GamesConfig/<appName>.json).
// They read only what the prefix search needs, take any bytes, and run in time linear in the
// text; what they cannot read they pass over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The `prefix` of the top-level `game` mapping, as UTF-8 text: a plain, single-quoted or
// double-quoted scalar, folded over lines as YAML folds it. Nothing when there is none, when it
// is null or empty, when it holds a zero character, or when its scalar cannot be read. Of
// repeated keys the last counts, as in YAML loaders.
std::optional<std::string> LutrisGamePrefix(std::string_view yaml);

// The libraries' folders, in the file's order: the "path" of each entry of "libraryfolders", or
// the value of a numbered entry, as older Steam wrote it. Key names are compared without regard
// to ASCII case; empty paths are left out.
std::vector<std::string> SteamLibraryPaths(std::string_view vdf);

// The game's name as Steam shows it: the "name" of the "AppState" block (the first, as Steam's
// own reader takes it), as UTF-8 text to show, each control character (a line break, a tab) a
// space and blanks at its ends dropped. Key names are compared without regard to ASCII case.
// Nothing when there is none, when nothing but blanks is left, or when it is no UTF-8.
std::optional<std::string> SteamAppName(std::string_view acf);

// The "winePrefix" of the object named `appName` at the top of Heroic's configuration of that
// game, as UTF-8 text. Nothing when the text is no JSON, when there is no such string, or when
// it is empty or holds a zero character.
std::optional<std::string> HeroicGamePrefix(std::string_view json, std::string_view appName);
