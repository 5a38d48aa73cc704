#pragma once
// One command's change to a save as data: the blocks it writes and the blocks that must still hold
// what the editor last read, so that a change is written whole or not at all, is never written
// over a copy that another program has changed meanwhile, and can be taken back. A command's
// blocks lie inside SaveSpan, all inside one page of the file, so one write carries the whole
// change and a kill at any instant leaves the old save or the new one. A restore's blocks may
// reach every byte of the file; it is written in one write too, but may span pages.

#include "SaveFile.h"
#include "SaveRecords.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace savedata {

using TBlockBytes = std::vector<std::uint8_t>;

struct TBlock {
    TRegion Region;
    TBlockBytes Bytes;
    bool operator==(const TBlock&) const = default;
};

struct TSavePatch {
    // Compared with the file before anything is written; a difference means another program has
    // written the save since the editor read it.
    std::vector<TBlock> Expected;
    // Written together in one positioned write from the first block's start to the last one's
    // end; the bytes between them go back as the file held them a moment before.
    std::vector<TBlock> Writes;
};

// Where the work areas of a loaded save are.
struct TWorkAreas {
    TSaveHeader* Header;
    TStockEntry* Stocks;
    TLeI16* Holdings;
    TLeI16* LoanRates;
    TLoanEntry* Loans;
    TTotals* Totals;
};

enum class TPatchStatus {
    Done,          // written, on the disk and closed
    CloseFailed,   // written and on the disk, but the close failed
    Changed,       // the file no longer holds what was expected, is too short, or its name now
                   // reaches another file (or none): nothing written; or the name stopped
                   // reaching the file while the change went in: the file the name reaches now
                   // never had it
    Failed,        // a write or flush failed; every touched block holds its old bytes again
    PartlyWritten, // a write failed and putting the old bytes back failed too
    ReadFailed,    // the check's read failed: nothing written
    Busy,          // another writer kept the lock until the deadline: nothing read, nothing written
    LockFailed,    // the system gave no lock (none on that file system, or none left): nothing
                   // read, nothing written
    CopyFailed,    // the copy before the write could not be made: nothing written
};

// Called once the check has passed, before anything is written, with the save still open and
// locked as the check held it, so that it can keep a copy of the whole file. False refuses the
// write: CopyFailed.
using TBeforeWrite = std::function<bool(TSaveFile& file)>;

struct TPatchResult {
    TPatchStatus Status;
    // For Done and CloseFailed: the patch that puts back what this one replaced, allowed only
    // while the file still holds what this one wrote.
    TSavePatch Undo;
};

// True for the outcomes after which the file holds the patch's writes.
inline bool Written(TPatchStatus status) {
    return status == TPatchStatus::Done || status == TPatchStatus::CloseFailed;
}

// Under the writers' lock (LockForWriting): reads SaveSpan (and any block beyond it) once, checks
// it against the expected blocks and the length and that the file's name still reaches the open
// file, calls `beforeWrite` when given, writes the change in one positioned write and flushes; on
// a failed write or flush writes the old span back and flushes again. After a flushed change it
// checks the name once more. Then unlocks, and closes the file in every case.
TPatchResult ApplyPatch(TSaveFile& file, const TSavePatch& patch,
                        const TBeforeWrite& beforeWrite = {});

// The areas over a staged image.
TWorkAreas AreasOf(TSaveImage& image);

// Every region the areas hold, as they hold it: what a command expects the file still to hold.
std::vector<TBlock> HeldBlocks(const TWorkAreas& areas);

// The commands' patches, built from the work areas as they stand; the areas are not changed. Each
// expects the file to hold everything the areas hold.
TSavePatch FundsPatch(const TWorkAreas& areas, std::int32_t funds);
// `stock` 0 to StockCount-1 sets one count, AllStocksIndex every count.
TSavePatch SharesPatch(const TWorkAreas& areas, int stock, std::int16_t count);
// `slot` 0 to LoanCount-1.
TSavePatch LoanRemovalPatch(const TWorkAreas& areas, int slot);

// Puts the blocks a patch wrote into the work areas, so that they hold what the file holds.
void TakeIntoAreas(const TWorkAreas& areas, const TSavePatch& patch);

} // namespace savedata
