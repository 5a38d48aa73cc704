// TSaveFile and the block transfers, the same on every system; the calls themselves are in
// SystemFile*.cpp.

#include "SaveFile.h"

#include "SystemFile.h"

#include <array>
#include <cstring>
#include <utility>

namespace savedata {

TFileCalls& FileCalls() {
    static TFileCalls calls = SystemFileCalls();
    return calls;
}

TSaveFile::TSaveFile(TSaveFile&& other) noexcept
    : Fd(std::exchange(other.Fd, -1)), Name(std::move(other.Name)) {}

TSaveFile& TSaveFile::operator=(TSaveFile&& other) noexcept {
    if (this != &other) {
        Close();
        Fd = std::exchange(other.Fd, -1);
        Name = std::move(other.Name);
    }
    return *this;
}

TSaveFile::~TSaveFile() {
    Close();
}

TSaveFile TSaveFile::OpenExisting(const std::string& path, TAccess access) {
    return TSaveFile{OpenExistingDescriptor(path, access), path};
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
TTransferEnd Transfer(TSaveFile& file, std::int64_t offset, TBuffer* buffer, std::size_t size,
                      TCall call) {
    if (!file.IsOpen())
        return TTransferEnd::Failed;
    std::size_t moved = 0;
    while (moved < size) {
        const TIoResult r = call(file.Descriptor(), buffer + moved, size - moved,
                                 offset + static_cast<std::int64_t>(moved));
        if (r.Status == TIoStatus::Interrupted)
            continue;
        if (r.Status == TIoStatus::Failed || r.Count > size - moved)
            return TTransferEnd::Failed;
        if (r.Count == 0)
            return TTransferEnd::Ended;
        moved += r.Count;
    }
    return TTransferEnd::Whole;
}

} // namespace

TTransferEnd ReadWhole(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size) {
    return Transfer(file, offset, static_cast<unsigned char*>(destination), size,
                    FileCalls().ReadAt);
}

bool ReadBlock(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size) {
    return ReadWhole(file, offset, destination, size) == TTransferEnd::Whole;
}

bool WriteBlock(TSaveFile& file, std::int64_t offset, const void* source, std::size_t size) {
    return Transfer(file, offset, static_cast<const unsigned char*>(source), size,
                    FileCalls().WriteAt) == TTransferEnd::Whole;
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

TLoadResult LoadSaveImage(const std::string& path, TSaveFile& file, TSaveImage& image,
                          TAccess access) {
    file = TSaveFile::OpenExisting(path, access);
    if (!file.IsOpen())
        return TLoadResult::OpenFailed;
    if (!ReadSaveImage(file, image)) {
        file.Close();
        return TLoadResult::ReadFailed;
    }
    return TLoadResult::Loaded;
}

std::optional<TFileIdentity> IdentityOf(const TSaveFile& file) {
    if (!file.IsOpen())
        return std::nullopt;
    return DescriptorIdentity(file.Descriptor());
}

bool StillNamed(const TSaveFile& file) {
    const std::optional<TFileIdentity> open = IdentityOf(file);
    // Where the system tells no identity there is nothing to compare: the check is left out
    // rather than every write refused.
    if (!open)
        return file.IsOpen();
    return NameIdentity(file.Path()) == open;
}

TLockWait& LockWait() {
    static TLockWait wait;
    return wait;
}

TLockStatus LockForWriting(TSaveFile& file) {
    if (!file.IsOpen())
        return TLockStatus::Failed;
    TLockStatus status = FileCalls().Lock(file.Descriptor());
    if (status != TLockStatus::Held)
        return status;
    // Another writer holds it only for its check's read, the copy before a change and one write
    // and flush (ApplyPatch). Asking again after a short pause costs one call; a lock that blocks
    // could not be bounded on both systems alike. The clock is read only then: the web page's
    // module has none to read.
    const auto deadline = std::chrono::steady_clock::now() + LockWait().Deadline;
    do {
        PauseBriefly(LockWait().Pause);
        status = FileCalls().Lock(file.Descriptor());
    } while (status == TLockStatus::Held && std::chrono::steady_clock::now() < deadline);
    return status;
}

void Unlock(TSaveFile& file) {
    if (!file.IsOpen())
        return;
    // A failed unlock is no loss: the close that always follows lets the lock go.
    while (FileCalls().Unlock(file.Descriptor()) == TIoStatus::Interrupted) {
    }
}

namespace {

void TakeImage(const std::uint8_t* span, TSaveImage& image) {
    const auto take = [span](TRegion region, void* area) {
        std::memcpy(area, span + (region.Offset - SaveSpan.Offset), region.Size);
    };
    take(HeaderRegion, &image.Header);
    take(StocksRegion, image.Stocks.data());
    take(HoldingsRegion, image.Holdings.data());
    take(LoanRatesRegion, image.LoanRates.data());
    take(LoansRegion, image.Loans.data());
    take(FundsRegion, &image.Totals.Funds);
    take(StockValueRegion, &image.Totals.StockValue);
    take(DebtTotalRegion, &image.Totals.DebtTotal);
}

} // namespace

bool ReadSaveImage(TSaveFile& file, TSaveImage& image) {
    std::array<std::uint8_t, SaveSpan.Size> span;
    if (!ReadBlock(file, SaveSpan.Offset, span.data(), span.size()))
        return false;
    TakeImage(span.data(), image);
    return true;
}

bool ImageOfBytes(const std::vector<std::uint8_t>& bytes, TSaveImage& image) {
    if (bytes.size() < static_cast<std::size_t>(MinimumFileSize))
        return false;
    TakeImage(bytes.data() + SaveSpan.Offset, image);
    return true;
}

bool ReadAll(TSaveFile& file, std::vector<std::uint8_t>& bytes, std::size_t limit) {
    bytes.clear();
    if (!file.IsOpen())
        return false;
    // A save is a few pages: one read brings it, a second finds the end.
    constexpr std::size_t Chunk = 1 << 16;
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > limit)
            return false;
        bytes.resize(at + Chunk);
        const TIoResult r =
            FileCalls().ReadAt(file.Descriptor(), bytes.data() + at, Chunk, std::int64_t(at));
        bytes.resize(r.Status == TIoStatus::Done && r.Count <= Chunk ? at + r.Count : at);
        if (r.Status == TIoStatus::Interrupted)
            continue;
        if (r.Status == TIoStatus::Failed || r.Count > Chunk)
            return false;
        if (r.Count == 0)
            return true;
    }
}

} // namespace savedata
