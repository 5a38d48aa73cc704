#pragma once
// What the game registered for its files, and whether it runs: the window warns before a change
// and the command-line program refuses one, since the game's next save overwrites it. Neutral
// code over the registry, the installation and the process list of this system.

#include <string>

// The key under HKEY_LOCAL_MACHINE whose default value is the game's open command.
inline constexpr char GameCommandKey[] = "Software\\CLASSES\\KAZAMIDORI\\shell\\open\\command";

struct TGameRegistration {
    bool KeyFound = false;
    std::string Command; // CP932 bytes as registered; empty when there is none
    std::string Program; // the command's program, CP932; empty when the game is not registered
};

// Reads the registration, and makes the registry and the path mapping use the installation that
// holds it for the rest of the run. Finding that installation may mean reading many large files:
// call it when first needed, not on the way to showing anything.
TGameRegistration ReadGameRegistration();

// True when a process of the registered program runs.
bool IsGameRunning(const TGameRegistration& registration);
