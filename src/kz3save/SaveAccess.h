#pragma once
// kz3save's way to a save: one read of every region, and the window's patches built from it.

#include "SaveFile.h"
#include "SavePatch.h"
#include "SaveRecords.h"

#include <cstdint>
#include <string>

enum class TLoadResult { Loaded, OpenFailed, ReadFailed };

// Opens `path` by the window's open rule (for reading only with TAccess::Read) and reads every
// region into `image`; the file stays open for the patch (ApplyPatch closes it).
TLoadResult LoadSave(const std::string& path, savedata::TSaveFile& file,
                     savedata::TSaveImage& image,
                     savedata::TAccess access = savedata::TAccess::ReadWrite);

// The bytes the file held in `region` when it was read.
savedata::TBlockBytes LoadedBytes(savedata::TSaveImage& image, savedata::TRegion region);
