#pragma once
// Access to one save file: the open rule and block reads and writes at absolute positions. A
// TSaveFile is opened for one operation and closed before that operation ends.

#include "SaveRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // truncated, position at 0, no locks taken so other programs keep their access. A file marked
    // read-only is refused, whoever runs us. `path` is in the system's own encoding of file names
    // (UTF-8 where the system's calls are wide). An interrupted open is tried again.
    static TSaveFile OpenExisting(const std::string& path);

    bool IsOpen() const { return Fd >= 0; }
    // True when the close succeeded. Closing a file that is not open succeeds.
    bool Close();

    int Descriptor() const { return Fd; }

private:
    explicit TSaveFile(int fd) : Fd(fd) {}
    int Fd = -1;
};

// How a block transfer ended: every byte moved, the file ended first, or a call failed.
enum class TTransferEnd { Whole, Ended, Failed };

// Reads `size` bytes at `offset`. Normally one call; an interrupted call is made again and a short
// one goes on where it stopped.
TTransferEnd ReadWhole(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size);
// The same, true only when every byte was delivered.
bool ReadBlock(TSaveFile& file, std::int64_t offset, void* destination, std::size_t size);
// Writes `size` bytes at `offset`; true only when every byte was written. Retries as ReadBlock.
bool WriteBlock(TSaveFile& file, std::int64_t offset, const void* source, std::size_t size);
// Puts what was written on the disk; true when the system says it is there.
bool FlushFile(TSaveFile& file);

// Everything the editor holds of a save, staged so that a load is all or nothing.
struct TSaveImage {
    TSaveHeader Header;
    std::array<TStockEntry, StockCount> Stocks;
    std::array<TLeI16, StockCount> Holdings;
    std::array<TLeI16, LoanCount> LoanRates;
    std::array<TLoanEntry, LoanCount> Loans;
    TTotals Totals;
};

// Reads SaveSpan in one transfer and takes every region from it; true only when the file
// delivered every byte of the span. On false the image is partly filled and must not be used.
bool ReadSaveImage(TSaveFile& file, TSaveImage& image);

// The image of a whole file's bytes; false when they are too few to hold a save.
bool ImageOfBytes(const std::vector<std::uint8_t>& bytes, TSaveImage& image);

// Every byte of the file, from its first to its end, into `bytes`; false when a read fails or the
// file holds more than `limit` bytes (nothing a save could be).
bool ReadAll(TSaveFile& file, std::vector<std::uint8_t>& bytes, std::size_t limit = 1 << 24);

// How one system call on an open save ended. Interrupted: nothing happened and the same call may
// simply be made again (EINTR).
enum class TIoStatus { Done, Interrupted, Failed };
struct TIoResult {
    TIoStatus Status;
    std::size_t Count; // bytes moved, when Done
};

// The calls on an open save, replaceable so that tests can make them fail, come up short or be
// interrupted. One implementation per system.
struct TFileCalls {
    TIoResult (*ReadAt)(int fd, void* buffer, std::size_t size, std::int64_t offset);
    TIoResult (*WriteAt)(int fd, const void* buffer, std::size_t size, std::int64_t offset);
    TIoStatus (*Flush)(int fd);
    TIoStatus (*Close)(int fd);
};
TFileCalls& FileCalls();
TFileCalls SystemFileCalls();

} // namespace savedata
