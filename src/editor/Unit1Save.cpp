// The process-wide save state of Unit1 and every access to the save file.

#include "Unit1.h"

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
    auto file = OpenSaveFile();
    if (!file)
        return TLoadResult::OpenFailed;

    TSaveImage image;
    const bool complete = ReadSaveImage(*file, image);
    file->Close();
    if (!complete)
        return TLoadResult::ReadFailed;

    std::memcpy(Header, &image.Header, HeaderRegion.Size);
    std::memcpy(Stocks, image.Stocks.data(), StocksRegion.Size);
    std::memcpy(Holdings, image.Holdings.data(), HoldingsRegion.Size);
    std::memcpy(LoanRates, image.LoanRates.data(), LoanRatesRegion.Size);
    std::memcpy(Loans, image.Loans.data(), LoansRegion.Size);
    Totals.Funds = image.Funds;
    Totals.DebtTotal = image.DebtTotal;
    LoadedPath = SavePath;
    return TLoadResult::Loaded;
}

bool WriteFunds(TSaveFile& file) {
    return WriteBlock(file, FundsRegion.Offset, &Totals.Funds, FundsRegion.Size);
}

bool WriteShares(TSaveFile& file) {
    // Both writes are tried even when the first fails, as the set always was.
    const bool holdings = WriteBlock(file, HoldingsRegion.Offset, Holdings, HoldingsRegion.Size);
    const bool value =
        WriteBlock(file, StockValueRegion.Offset, &Totals.StockValue, StockValueRegion.Size);
    return holdings && value;
}

bool WriteLoans(TSaveFile& file) {
    const bool loans = WriteBlock(file, LoansRegion.Offset, Loans, LoansRegion.Size);
    const bool rates = WriteBlock(file, LoanRatesRegion.Offset, LoanRates, LoanRatesRegion.Size);
    const bool debt =
        WriteBlock(file, DebtTotalRegion.Offset, &Totals.DebtTotal, DebtTotalRegion.Size);
    return loans && rates && debt;
}
