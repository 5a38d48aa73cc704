#include "SavePatch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace savedata {

namespace {

TBlockBytes BytesAt(const void* area, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(area);
    return TBlockBytes(bytes, bytes + size);
}

enum class TLength { Whole, Short, Unknown };

// Whether the file still reaches the end of the last block, by reading its last byte: a short
// file is never written, since a write past its end would lengthen it.
TLength LengthOf(TSaveFile& file) {
    std::uint8_t last = 0;
    for (;;) {
        const TIoResult r = FileCalls().ReadAt(file.Descriptor(), &last, 1, MinimumFileSize - 1);
        if (r.Status == TIoStatus::Interrupted)
            continue;
        if (r.Status == TIoStatus::Failed)
            return TLength::Unknown;
        return r.Count == 1 ? TLength::Whole : TLength::Short;
    }
}

TPatchStatus WriteWhole(TSaveFile& file, const TSavePatch& patch, std::vector<TBlock>& replaced) {
    if (!file.IsOpen())
        return TPatchStatus::Failed;
    switch (LengthOf(file)) {
    case TLength::Whole:
        break;
    case TLength::Short:
        return TPatchStatus::Changed;
    case TLength::Unknown:
        return TPatchStatus::Failed;
    }
    for (const TBlock& expected : patch.Expected) {
        TBlockBytes now(expected.Region.Size);
        if (!ReadBlock(file, expected.Region.Offset, now.data(), now.size()))
            return TPatchStatus::Failed;
        if (now != expected.Bytes)
            return TPatchStatus::Changed;
    }
    // The bytes each write replaces, read now rather than taken from memory: the regions written
    // without a check (the totals) may have been changed by the game, and must come back as the
    // file held them.
    for (const TBlock& write : patch.Writes) {
        // A block just compared holds its expected bytes; no need to read it twice.
        const auto checked =
            std::find_if(patch.Expected.begin(), patch.Expected.end(),
                         [&](const TBlock& b) { return b.Region == write.Region; });
        if (checked != patch.Expected.end()) {
            replaced.push_back(*checked);
            continue;
        }
        TBlock old{write.Region, TBlockBytes(write.Region.Size)};
        if (!ReadBlock(file, old.Region.Offset, old.Bytes.data(), old.Bytes.size()))
            return TPatchStatus::Failed;
        replaced.push_back(std::move(old));
    }

    std::size_t touched = 0;
    bool written = true;
    while (written && touched < patch.Writes.size()) {
        const TBlock& write = patch.Writes[touched++];
        written = WriteBlock(file, write.Region.Offset, write.Bytes.data(), write.Bytes.size());
    }
    if (written && FlushFile(file))
        return TPatchStatus::Done;

    // The block whose write failed may hold part of its new bytes, so it goes back too; the
    // blocks after it were never touched.
    bool restored = true;
    for (std::size_t i = touched; i-- > 0;) {
        const TBlock& old = replaced[i];
        restored =
            WriteBlock(file, old.Region.Offset, old.Bytes.data(), old.Bytes.size()) && restored;
    }
    restored = FlushFile(file) && restored;
    return restored ? TPatchStatus::Failed : TPatchStatus::PartlyWritten;
}

void* AreaOf(const TWorkAreas& areas, TRegion region) {
    if (region == HoldingsRegion)
        return areas.Holdings;
    if (region == LoanRatesRegion)
        return areas.LoanRates;
    if (region == LoansRegion)
        return areas.Loans;
    if (region == FundsRegion)
        return &areas.Totals->Funds;
    if (region == StockValueRegion)
        return &areas.Totals->StockValue;
    if (region == DebtTotalRegion)
        return &areas.Totals->DebtTotal;
    if (region == StocksRegion)
        return areas.Stocks;
    if (region == HeaderRegion)
        return areas.Header;
    return nullptr;
}

TBlock I32Block(TRegion region, std::int32_t value) {
    TLeI32 bytes;
    bytes.set(value);
    return {region, BytesAt(&bytes, sizeof bytes)};
}

} // namespace

TPatchResult ApplyPatch(TSaveFile& file, const TSavePatch& patch) {
    TPatchResult result{TPatchStatus::Failed, {}};
    std::vector<TBlock> replaced;
    result.Status = WriteWhole(file, patch, replaced);
    const bool closed = file.Close();
    // What was flushed is on the disk whatever the close says; the change stands.
    if (result.Status == TPatchStatus::Done && !closed)
        result.Status = TPatchStatus::CloseFailed;
    if (Written(result.Status)) {
        result.Undo.Expected = patch.Writes;
        result.Undo.Writes = std::move(replaced);
    }
    return result;
}

TSavePatch FundsPatch(std::int32_t funds) {
    return {{}, {I32Block(FundsRegion, funds)}};
}

TSavePatch SharesPatch(const TWorkAreas& areas, int stock, std::int16_t count) {
    std::array<TLeI16, StockCount> holdings;
    std::memcpy(holdings.data(), areas.Holdings, HoldingsRegion.Size);
    if (stock >= AllStocksIndex) {
        for (TLeI16& held : holdings)
            held.set(count);
    } else if (stock >= 0) {
        holdings[stock].set(count);
    }
    const std::int32_t value = StockValueOf(areas.Stocks, holdings.data());
    return {{{HoldingsRegion, BytesAt(areas.Holdings, HoldingsRegion.Size)},
             {StocksRegion, BytesAt(areas.Stocks, StocksRegion.Size)}},
            {{HoldingsRegion, BytesAt(holdings.data(), HoldingsRegion.Size)},
             I32Block(StockValueRegion, value)}};
}

TSavePatch LoanRemovalPatch(const TWorkAreas& areas, int slot) {
    std::array<TLoanEntry, LoanCount> loans;
    std::array<TLeI16, LoanCount> rates;
    std::memcpy(loans.data(), areas.Loans, LoansRegion.Size);
    std::memcpy(rates.data(), areas.LoanRates, LoanRatesRegion.Size);
    CloseUpLoans(loans.data(), rates.data(), slot);
    return {{{LoansRegion, BytesAt(areas.Loans, LoansRegion.Size)},
             {LoanRatesRegion, BytesAt(areas.LoanRates, LoanRatesRegion.Size)}},
            {{LoansRegion, BytesAt(loans.data(), LoansRegion.Size)},
             {LoanRatesRegion, BytesAt(rates.data(), LoanRatesRegion.Size)},
             I32Block(DebtTotalRegion, DebtTotalOf(loans.data()))}};
}

void TakeIntoAreas(const TWorkAreas& areas, const TSavePatch& patch) {
    for (const TBlock& block : patch.Writes)
        if (void* area = AreaOf(areas, block.Region); area != nullptr)
            std::memcpy(area, block.Bytes.data(), std::min(block.Bytes.size(), block.Region.Size));
}

} // namespace savedata
