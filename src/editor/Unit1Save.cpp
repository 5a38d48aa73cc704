// The process-wide save state of Unit1 and every access to the save file.

#include "Unit1.h"

#include "Backups.h"
#include "Heap.h"
#include "MessageBox.h"
#include "Texts.h"

#include <cstring>

using namespace savedata;

std::string SavePath;
TSaveHeader* Header = nullptr;
TStockEntry* Stocks = nullptr;
TLeI16* Holdings = nullptr;
TLeI16* LoanRates = nullptr;
TLoanEntry* Loans = nullptr;
TTotals Totals{};

namespace {

// The path whose seven blocks the work areas hold; empty while they hold no complete save.
std::string LoadedPath;

template <typename T> bool Obtain(T*& area, std::size_t size) {
    area = static_cast<T*>(HeapAlloc(size));
    return area != nullptr;
}

template <typename T> void Release(T*& area) {
    HeapFree(area);
    area = nullptr;
}

struct TDone {
    TCommandKind Kind;
    TSavePatch Undo;
};
// The commands written since the load, the latest last, each with what takes it back.
std::vector<TDone> History;
unsigned Generation = 0;

void ForgetHistory() {
    History.clear();
    ++Generation;
}

bool CopiesOn = true;
// A copy of the save as it was loaded has been kept (or it equalled the newest copy).
bool CopyKept = false;

// The copy before the first write since the load; nothing to do after it.
TBeforeWrite CopyBeforeFirstWrite() {
    if (CopyKept || !CopiesOn || !backups::CopiesWantedByEnvironment())
        return {};
    return [](TSaveFile& file) {
        std::vector<std::uint8_t> bytes;
        CopyKept = ReadAll(file, bytes) &&
                   backups::KeepCopy(SavePath, bytes).Kept != backups::TKept::Failed;
        return CopyKept;
    };
}

TWorkAreas Areas() {
    return {Header, Stocks, Holdings, LoanRates, Loans, &Totals};
}

// The areas take the new blocks only once they are on the disk, so they hold what the file holds
// and a retry after a failure does what the first try did. After PartlyWritten they keep the old
// blocks; the next command's check then finds the difference and reads the save again.
TPatchStatus Commit(TSaveFile& file, TCommandKind kind, const TSavePatch& patch) {
    TPatchResult result = ApplyPatch(file, patch, CopyBeforeFirstWrite());
    if (Written(result.Status)) {
        TakeIntoAreas(Areas(), patch);
        History.push_back({kind, std::move(result.Undo)});
        ++Generation;
    }
    return result.Status;
}

} // namespace

bool AllocWorkAreas() {
    return Obtain(Header, HeaderRegion.Size) && Obtain(Stocks, StocksRegion.Size) &&
           Obtain(Holdings, HoldingsRegion.Size) && Obtain(LoanRates, LoanRatesRegion.Size) &&
           Obtain(Loans, LoansRegion.Size);
}

void FreeWorkAreas() {
    Release(Loans);
    Release(LoanRates);
    Release(Holdings);
    Release(Stocks);
    Release(Header);
    LoadedPath.clear();
    ForgetHistory();
}

bool SaveSelected() {
    return !SavePath.empty() && LoadedPath == SavePath;
}

std::optional<TSaveFile> OpenSaveFile() {
    TSaveFile file = TSaveFile::OpenExisting(SavePath);
    if (!file.IsOpen()) {
        MessageBoxA(nullptr, Texts::OpenFailed, Texts::Title, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    return file;
}

TLoadResult ReadSaveBlocks() {
    // Whatever the outcome, the areas no longer hold the save SavePath now names until this load
    // has brought every byte.
    LoadedPath.clear();
    ForgetHistory();
    CopyKept = false;
    TSaveFile file;
    TSaveImage image;
    const TLoadResult loaded = LoadSaveImage(SavePath, file, image);
    if (loaded == TLoadResult::OpenFailed)
        MessageBoxA(nullptr, Texts::OpenFailed, Texts::Title, MB_OK | MB_ICONERROR);
    if (loaded != TLoadResult::Loaded)
        return loaded;
    file.Close();

    std::memcpy(Header, &image.Header, HeaderRegion.Size);
    std::memcpy(Stocks, image.Stocks.data(), StocksRegion.Size);
    std::memcpy(Holdings, image.Holdings.data(), HoldingsRegion.Size);
    std::memcpy(LoanRates, image.LoanRates.data(), LoanRatesRegion.Size);
    std::memcpy(Loans, image.Loans.data(), LoansRegion.Size);
    Totals = image.Totals;
    LoadedPath = SavePath;
    return TLoadResult::Loaded;
}

TPatchStatus WriteFunds(TSaveFile& file, std::int32_t funds) {
    return Commit(file, TCommandKind::Funds, FundsPatch(Areas(), funds));
}

TPatchStatus WriteShares(TSaveFile& file, int stock, std::int16_t count) {
    return Commit(file, TCommandKind::Shares, SharesPatch(Areas(), stock, count));
}

TPatchStatus WriteLoans(TSaveFile& file, int slot) {
    return Commit(file, TCommandKind::Loans, LoanRemovalPatch(Areas(), slot));
}

bool CanUndo() {
    return !History.empty();
}

unsigned HistoryGeneration() {
    return Generation;
}

TCommandKind LastCommand() {
    return History.empty() ? TCommandKind::Funds : History.back().Kind;
}

TPatchStatus WriteUndo(TSaveFile& file) {
    if (History.empty()) {
        file.Close();
        return TPatchStatus::Failed;
    }
    // Checked against everything the window holds now, as a command is.
    const TSavePatch undo{HeldBlocks(Areas()), History.back().Undo.Writes};
    const TPatchResult result = ApplyPatch(file, undo, CopyBeforeFirstWrite());
    if (Written(result.Status)) {
        TakeIntoAreas(Areas(), undo);
        History.pop_back();
        ++Generation;
    }
    return result.Status;
}

void SetCopiesBeforeWrites(bool on) {
    CopiesOn = on;
}
