#pragma once
// kz3save's way to a save: one read of every region (savedata's LoadSaveImage, as the window's),
// and the window's patches built from it.

#include "SaveFile.h"
#include "SavePatch.h"
#include "SaveRecords.h"

#include <cstdint>
#include <string>

// The bytes the file held in `region` when it was read.
savedata::TBlockBytes LoadedBytes(savedata::TSaveImage& image, savedata::TRegion region);
