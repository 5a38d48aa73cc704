// TSaveFile and the block transfers, the same on every system; the calls themselves are in
// SystemFile*.cpp.

#include "SaveFile.h"

#include "SystemFile.h"

#include <utility>

namespace savedata {

TFileCalls& FileCalls() {
    static TFileCalls calls = SystemFileCalls();
    return calls;
}

TSaveFile::TSaveFile(TSaveFile&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}

TSaveFile& TSaveFile::operator=(TSaveFile&& other) noexcept {
    if (this != &other) {
        Close();
        Fd = std::exchange(other.Fd, -1);
    }
    return *this;
}

TSaveFile::~TSaveFile() {
    Close();
}

TSaveFile TSaveFile::OpenExisting(const std::string& path) {
    return TSaveFile{OpenExistingDescriptor(path)};
}

bool TSaveFile::Close() {
    if (Fd < 0)
        return true;
    const int fd = std::exchange(Fd, -1);
    // After a failed close the descriptor is gone all the same; it must not be closed again. An
    // interrupted close has released it too, and what was written was flushed before.
    return FileCalls().Close(fd) != TIoStatus::Failed;
}

namespace {

// Moves `size` bytes with `call`, again after an interruption and on from where a short transfer
// stopped. A transfer of nothing ends it: the end of the file, or a write that cannot go on.
template <typename TBuffer, typename TCall>
bool Transfer(TSaveFile& file, std::int64_t offset, TBuffer* buffer, std::size_t size, TCall call) {
    if (!file.IsOpen())
        return false;
    std::size_t moved = 0;
    while (moved < size) {
        const TIoResult r = call(file.Descriptor(), buffer + moved, size - moved,
                                 offset + static_cast<std::int64_t>(moved));
        if (r.Status == TIoStatus::Interrupted)
            continue;
        if (r.Status == TIoStatus::Failed || r.Count == 0 || r.Count > size - moved)
            return false;
        moved += r.Count;
    }
    return true;
}

} // namespace

bool ReadBlock(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size) {
    return Transfer(file, offset, static_cast<unsigned char*>(destination), size,
                    FileCalls().ReadAt);
}

bool WriteBlock(TSaveFile& file, std::int64_t offset, const void* source, std::size_t size) {
    return Transfer(file, offset, static_cast<const unsigned char*>(source), size,
                    FileCalls().WriteAt);
}

bool FlushFile(TSaveFile& file) {
    if (!file.IsOpen())
        return false;
    TIoStatus status;
    do
        status = FileCalls().Flush(file.Descriptor());
    while (status == TIoStatus::Interrupted);
    return status == TIoStatus::Done;
}

bool ReadSaveImage(TSaveFile& file, TSaveImage& image) {
    // Stops at the first short read: the caller throws the whole image away then.
    return ReadBlock(file, HeaderRegion.Offset, &image.Header, HeaderRegion.Size) &&
           ReadBlock(file, StocksRegion.Offset, image.Stocks.data(), StocksRegion.Size) &&
           ReadBlock(file, HoldingsRegion.Offset, image.Holdings.data(), HoldingsRegion.Size) &&
           ReadBlock(file, LoanRatesRegion.Offset, image.LoanRates.data(), LoanRatesRegion.Size) &&
           ReadBlock(file, LoansRegion.Offset, image.Loans.data(), LoansRegion.Size) &&
           ReadBlock(file, FundsRegion.Offset, &image.Funds, FundsRegion.Size) &&
           ReadBlock(file, DebtTotalRegion.Offset, &image.DebtTotal, DebtTotalRegion.Size);
}

} // namespace savedata
