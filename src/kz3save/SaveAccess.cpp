#include "SaveAccess.h"

#include "SaveLayout.h"

#include <cstring>

using namespace savedata;

TWorkAreas TSave::Areas() {
    return {&Image.Header,          Image.Stocks.data(), Image.Holdings.data(),
            Image.LoanRates.data(), Image.Loans.data(),  &Totals};
}

TLoadResult LoadSave(const std::string& path, TSaveFile& file, TSave& save) {
    file = TSaveFile::OpenExisting(path);
    if (!file.IsOpen())
        return TLoadResult::OpenFailed;
    if (!ReadSaveImage(file, save.Image) ||
        !ReadBlock(file, StockValueRegion.Offset, &save.Totals.StockValue, StockValueRegion.Size)) {
        file.Close();
        return TLoadResult::ReadFailed;
    }
    save.Totals.Funds = save.Image.Funds;
    save.Totals.DebtTotal = save.Image.DebtTotal;
    return TLoadResult::Loaded;
}

TSavePatch CashPatch(TSave&, std::int32_t cash) {
    return FundsPatch(cash);
}

TSavePatch SharesPatchOf(TSave& save, int stock, std::int16_t count) {
    return SharesPatch(save.Areas(), stock, count);
}

TSavePatch LoanPatch(TSave& save, int slot) {
    return LoanRemovalPatch(save.Areas(), slot);
}

TBlockBytes LoadedBytes(TSave& save, TRegion region) {
    TBlockBytes bytes(region.Size);
    const TWorkAreas areas = save.Areas();
    const void* from = nullptr;
    if (region == HeaderRegion)
        from = areas.Header;
    else if (region == StocksRegion)
        from = areas.Stocks;
    else if (region == HoldingsRegion)
        from = areas.Holdings;
    else if (region == LoanRatesRegion)
        from = areas.LoanRates;
    else if (region == LoansRegion)
        from = areas.Loans;
    else if (region == FundsRegion)
        from = &areas.Totals->Funds;
    else if (region == StockValueRegion)
        from = &areas.Totals->StockValue;
    else if (region == DebtTotalRegion)
        from = &areas.Totals->DebtTotal;
    if (from != nullptr)
        std::memcpy(bytes.data(), from, region.Size);
    return bytes;
}
