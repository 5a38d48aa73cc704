#pragma once
// Access to one save file: the open rule and single-transfer block reads and writes at absolute
// positions. A TSaveFile is opened for one operation and closed before that operation ends.

#include "SaveRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace savedata {

class TSaveFile {
public:
    TSaveFile() = default;
    TSaveFile(const TSaveFile&) = delete;
    TSaveFile& operator=(const TSaveFile&) = delete;
    TSaveFile(TSaveFile&& other) noexcept;
    TSaveFile& operator=(TSaveFile&& other) noexcept;
    ~TSaveFile();

    // The open rule: an existing regular file, opened for reading and writing, never created or
    // truncated, position at 0, no locks taken so other programs keep their access. A file with
    // no write permission bit at all counts as marked read-only and is refused, whoever runs us.
    static TSaveFile OpenExisting(const std::string& path);

    bool IsOpen() const { return Fd >= 0; }
    // True when the close succeeded. Closing a file that is not open succeeds.
    bool Close();

    int Descriptor() const { return Fd; }

private:
    explicit TSaveFile(int fd) : Fd(fd) {}
    int Fd = -1;
};

// One read of `size` bytes at `offset`; true only when every byte was delivered.
bool ReadBlock(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size);
// One write of `size` bytes at `offset`; true only when every byte was written.
bool WriteBlock(TSaveFile& file, std::int64_t offset, const void* source, std::size_t size);

// Everything a load brings from the file, staged so that a load is all or nothing.
struct TSaveImage {
    TSaveHeader Header;
    std::array<TStockEntry, StockCount> Stocks;
    std::array<TLeI16, StockCount> Holdings;
    std::array<TLeI16, LoanCount> LoanRates;
    std::array<TLoanEntry, LoanCount> Loans;
    TLeI32 Funds;
    TLeI32 DebtTotal;
};

// The seven reads of a load, in the game's order; true only when all seven delivered every byte.
// On false the image is partly filled and must not be used.
bool ReadSaveImage(TSaveFile& file, TSaveImage& image);

// The write and close calls, replaceable so tests can make them fail or come up short.
struct TFileCalls {
    ssize_t (*PWrite)(int fd, const void* buffer, std::size_t size, off_t offset);
    int (*CloseFd)(int fd);
};
TFileCalls& FileCalls();
TFileCalls SystemFileCalls();

} // namespace savedata
