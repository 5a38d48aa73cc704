#include "SaveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace savedata {

namespace {

bool IsWritableRegularFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

TFileCalls SystemFileCalls() {
    return TFileCalls{::pwrite, ::close};
}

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
    // Looking first keeps us from opening a device or a FIFO at all; the check after the open
    // covers a path that was swapped in between.
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !IsWritableRegularFile(st))
        return TSaveFile{};

    // O_NONBLOCK so that nothing swapped in can make the open wait.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TSaveFile{};
    if (::fstat(fd, &st) != 0 || !IsWritableRegularFile(st)) {
        ::close(fd);
        return TSaveFile{};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return TSaveFile{fd};
}

bool TSaveFile::Close() {
    if (Fd < 0)
        return true;
    const int fd = std::exchange(Fd, -1);
    // After a failed close the descriptor is gone all the same; it must not be closed again.
    return FileCalls().CloseFd(fd) == 0;
}

bool ReadBlock(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size) {
    if (!file.IsOpen())
        return false;
    const ssize_t n = ::pread(file.Descriptor(), destination, size, static_cast<off_t>(offset));
    return n >= 0 && static_cast<std::size_t>(n) == size;
}

bool WriteBlock(TSaveFile& file, std::int64_t offset, const void* source, std::size_t size) {
    if (!file.IsOpen())
        return false;
    const ssize_t n =
        FileCalls().PWrite(file.Descriptor(), source, size, static_cast<off_t>(offset));
    return n >= 0 && static_cast<std::size_t>(n) == size;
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
