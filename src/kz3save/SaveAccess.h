#pragma once
// kz3save's way to a save: one load of every region, and the window's patches built from it.

#include "SaveFile.h"
#include "SavePatch.h"
#include "SaveRecords.h"

#include <cstdint>
#include <string>

struct TSave {
    savedata::TSaveImage Image;
    savedata::TTotals Totals; // Funds, StockValue and DebtTotal as the file holds them
    savedata::TWorkAreas Areas();
};

enum class TLoadResult { Loaded, OpenFailed, ReadFailed };

// Opens `path` by the window's open rule and reads every region into `save`; the file stays open
// for a patch (ApplyPatch closes it).
TLoadResult LoadSave(const std::string& path, savedata::TSaveFile& file, TSave& save);

savedata::TSavePatch CashPatch(TSave& save, std::int32_t cash);
savedata::TSavePatch SharesPatchOf(TSave& save, int stock, std::int16_t count);
savedata::TSavePatch LoanPatch(TSave& save, int slot);

// The bytes the file holds now in `region`, as loaded.
savedata::TBlockBytes LoadedBytes(TSave& save, savedata::TRegion region);
