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

TBlockBytes SliceOf(const TBlockBytes& span, std::int64_t spanOffset, TRegion region) {
    const auto from = span.begin() + (region.Offset - spanOffset);
    return TBlockBytes(from, from + static_cast<std::ptrdiff_t>(region.Size));
}

// From the first block's start to the last block's end.
TRegion SpanOf(const std::vector<TBlock>& blocks) {
    std::int64_t first = blocks.front().Region.Offset;
    std::int64_t last = blocks.front().Region.End();
    for (const TBlock& block : blocks) {
        first = std::min(first, block.Region.Offset);
        last = std::max(last, block.Region.End());
    }
    return {first, static_cast<std::size_t>(last - first)};
}

// SaveSpan and every block: what the check reads. For a command, SaveSpan itself; a restore's
// blocks may reach every byte of the file.
TRegion ReadSpanOf(const TSavePatch& patch) {
    std::vector<TBlock> all{{SaveSpan, {}}};
    all.insert(all.end(), patch.Expected.begin(), patch.Expected.end());
    all.insert(all.end(), patch.Writes.begin(), patch.Writes.end());
    return SpanOf(all);
}

bool WellFormed(const TSavePatch& patch) {
    if (patch.Writes.empty())
        return false;
    for (const auto* blocks : {&patch.Expected, &patch.Writes})
        for (const TBlock& block : *blocks)
            if (block.Region.Offset < 0 || block.Bytes.size() != block.Region.Size)
                return false;
    return true;
}

// One read of everything the check needs (ReadSpanOf) into `now`; Done when the file still holds
// what the patch expects, under the name it was opened by. A file that ends before the span's end
// is not the save that was read; it is never written, since a write past its end would lengthen it.
TPatchStatus ReadAndCheck(TSaveFile& file, const TSavePatch& patch, TRegion read,
                          TBlockBytes& now) {
    now.assign(read.Size, 0);
    switch (ReadWhole(file, read.Offset, now.data(), now.size())) {
    case TTransferEnd::Whole:
        break;
    case TTransferEnd::Ended:
        return TPatchStatus::Changed;
    case TTransferEnd::Failed:
        return TPatchStatus::ReadFailed;
    }
    for (const TBlock& expected : patch.Expected)
        if (SliceOf(now, read.Offset, expected.Region) != expected.Bytes)
            return TPatchStatus::Changed;
    // A save renamed over the name since it was opened is the name's save now; what was read
    // came from one nobody will load again.
    if (!StillNamed(file))
        return TPatchStatus::Changed;
    return TPatchStatus::Done;
}

// Writes the change over `now`, what the check's read found, and flushes it.
TPatchStatus WriteChange(TSaveFile& file, const TSavePatch& patch, TRegion read,
                         const TBlockBytes& now, std::vector<TBlock>& replaced) {
    // What the write replaces comes from the read just made, not from memory: a block the
    // patch does not check (outside the editor's regions) must come back as the file held it.
    const TRegion span = SpanOf(patch.Writes);
    const TBlockBytes old = SliceOf(now, read.Offset, span);
    TBlockBytes change = old;
    for (const TBlock& write : patch.Writes) {
        replaced.push_back({write.Region, SliceOf(now, read.Offset, write.Region)});
        std::copy(write.Bytes.begin(), write.Bytes.end(),
                  change.begin() + (write.Region.Offset - span.Offset));
    }

    if (WriteBlock(file, span.Offset, change.data(), change.size()) && FlushFile(file))
        return TPatchStatus::Done;

    // The failed write may have put part of the change there; the old span goes back whole.
    if (WriteBlock(file, span.Offset, old.data(), old.size()))
        // Back in place; unless the disk confirms it, the disk may still hold part of the change.
        return FlushFile(file) ? TPatchStatus::Failed : TPatchStatus::PartlyWritten;
    // Putting it back failed too. If the file shows the old bytes all the same, none of the
    // change reached it; anything else may be part of it.
    FlushFile(file);
    TBlockBytes back(old.size());
    if (ReadBlock(file, span.Offset, back.data(), back.size()) && back == old)
        return TPatchStatus::Failed;
    return TPatchStatus::PartlyWritten;
}

// The steps under the lock: no other writer of ours reads or writes the save between the check's
// read and the end of the flush, so neither writes back bytes the other has just changed.
TPatchStatus Locked(TSaveFile& file, const TSavePatch& patch, std::vector<TBlock>& replaced,
                    const TBeforeWrite& beforeWrite) {
    switch (LockForWriting(file)) {
    case TLockStatus::Locked:
        break;
    case TLockStatus::Held:
        return TPatchStatus::Busy;
    case TLockStatus::Failed:
        // No other writer is said to be there: a file system without locks (NFS without its
        // lock service) would otherwise send the player looking for one.
        return TPatchStatus::LockFailed;
    }
    const TRegion read = ReadSpanOf(patch);
    TBlockBytes now;
    TPatchStatus status = ReadAndCheck(file, patch, read, now);
    // From here to the write the file holds `now`, as far as any writer of ours goes. The copy of
    // the save as the check found it is made under the lock, before a byte of it changes.
    if (status == TPatchStatus::Done && beforeWrite && !beforeWrite(file))
        status = TPatchStatus::CopyFailed;
    if (status == TPatchStatus::Done)
        status = WriteChange(file, patch, read, now, replaced);
    // A save renamed over the name while the change went in: the change stands in a file nobody
    // will load again, and the save the name reaches never had it.
    if (status == TPatchStatus::Done && !StillNamed(file))
        status = TPatchStatus::Changed;
    Unlock(file);
    return status;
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

TPatchResult ApplyPatch(TSaveFile& file, const TSavePatch& patch, const TBeforeWrite& beforeWrite) {
    TPatchResult result{TPatchStatus::Failed, {}};
    std::vector<TBlock> replaced;
    if (file.IsOpen() && WellFormed(patch))
        result.Status = Locked(file, patch, replaced, beforeWrite);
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

TWorkAreas AreasOf(TSaveImage& image) {
    return {&image.Header,          image.Stocks.data(), image.Holdings.data(),
            image.LoanRates.data(), image.Loans.data(),  &image.Totals};
}

std::vector<TBlock> HeldBlocks(const TWorkAreas& areas) {
    std::vector<TBlock> blocks;
    for (const TRegion region : {HeaderRegion, StocksRegion, HoldingsRegion, LoanRatesRegion,
                                 FundsRegion, StockValueRegion, DebtTotalRegion, LoansRegion})
        blocks.push_back({region, BytesAt(AreaOf(areas, region), region.Size)});
    return blocks;
}

TSavePatch FundsPatch(const TWorkAreas& areas, std::int32_t funds) {
    return {HeldBlocks(areas), {I32Block(FundsRegion, funds)}};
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
    return {HeldBlocks(areas),
            {{HoldingsRegion, BytesAt(holdings.data(), HoldingsRegion.Size)},
             I32Block(StockValueRegion, value)}};
}

TSavePatch LoanRemovalPatch(const TWorkAreas& areas, int slot) {
    std::array<TLoanEntry, LoanCount> loans;
    std::array<TLeI16, LoanCount> rates;
    std::memcpy(loans.data(), areas.Loans, LoansRegion.Size);
    std::memcpy(rates.data(), areas.LoanRates, LoanRatesRegion.Size);
    CloseUpLoans(loans.data(), rates.data(), slot);
    return {HeldBlocks(areas),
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
