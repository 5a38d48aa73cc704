#pragma once
// The few system calls behind TSaveFile, one implementation file per system.

#include "SaveFile.h"

#include <string>

namespace savedata {

// Opens an existing regular file that is not marked read-only, for reading and writing, shared,
// binary, never creating or truncating it and never waiting; -1 when it cannot be had.
int OpenExistingDescriptor(const std::string& path);

} // namespace savedata
