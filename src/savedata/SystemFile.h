#pragma once
// The few system calls behind TSaveFile, one implementation file per system.

#include "SaveFile.h"

#include <chrono>
#include <string>

namespace savedata {

// Opens an existing regular file that is not marked read-only, for reading and writing, shared,
// binary, never creating or truncating it and never waiting; -1 when it cannot be had. With
// TAccess::Read for reading only, read-only files too.
int OpenExistingDescriptor(const std::string& path, TAccess access);

// The identity of an open descriptor, and of the file a name reaches now (links followed).
std::optional<TFileIdentity> DescriptorIdentity(int fd);
std::optional<TFileIdentity> NameIdentity(const std::string& path);

// Waits `pause` before the writers' lock is asked for again (std::this_thread is not there on
// every system the core is built for).
void PauseBriefly(std::chrono::milliseconds pause);

} // namespace savedata
