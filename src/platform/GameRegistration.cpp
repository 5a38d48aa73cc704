#include "GameRegistration.h"

#include "GamePaths.h"
#include "Processes.h"
#include "Registry.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The default value of the key as the ANSI calls give it, up to its first zero.
std::string RegisteredCommand(bool& keyFound) {
    HKEY key = nullptr;
    keyFound = RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameCommandKey, 0, KEY_QUERY_VALUE, &key) ==
               ERROR_SUCCESS;
    if (!keyFound)
        return {};
    std::array<BYTE, 260> buffer{};
    DWORD size = buffer.size();
    std::string text;
    if (RegQueryValueExA(key, nullptr, nullptr, nullptr, buffer.data(), &size) == ERROR_SUCCESS) {
        const auto* bytes = reinterpret_cast<const char*>(buffer.data());
        text.assign(bytes, strnlen(bytes, std::min<std::size_t>(size, buffer.size())));
    }
    RegCloseKey(key);
    return text;
}

} // namespace

TGameRegistration ReadGameRegistration() {
    // Read and mapped through one installation: the one that registers the game.
    UseInstallationOf(GameCommandKey);
    TGameRegistration registration;
    registration.Command = RegisteredCommand(registration.KeyFound);
    registration.Program = ProgramOfCommand(registration.Command);
    return registration;
}

bool IsGameRunning(const TGameRegistration& registration) {
    return !registration.Program.empty() && IsProgramRunning(registration.Program);
}
