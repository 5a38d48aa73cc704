#pragma once
// What the registry over a Wine prefix's hive (Registry.h) offers beyond the registry calls.

// Whether the machine hive at hivePath (file system bytes) holds HKEY_LOCAL_MACHINE\subKey, by
// the rules RegOpenKeyExA follows: for choosing among Wine prefixes. The key's values are kept
// for the next RegOpenKeyExA of the same key in the same hive, while the file is unchanged.
bool HiveHoldsKey(const char* hivePath, const char* subKey);
