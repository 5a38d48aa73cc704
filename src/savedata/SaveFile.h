#pragma once
// Access to one save file: the open rule and block reads and writes at absolute positions. A
// TSaveFile is opened for one operation and closed before that operation ends.

#include "SaveRecords.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace savedata {

// What an open asks for: a command writes; kz3save's show only reads.
enum class TAccess { ReadWrite, Read };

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
    // (UTF-8 where the system's calls are wide). An interrupted open is tried again. With
    // TAccess::Read the file is opened for reading only, and a read-only one is taken.
    static TSaveFile OpenExisting(const std::string& path, TAccess access = TAccess::ReadWrite);

    bool IsOpen() const { return Fd >= 0; }
    // True when the close succeeded. Closing a file that is not open succeeds.
    bool Close();

    int Descriptor() const { return Fd; }
    // The name it was opened by, as given.
    const std::string& Path() const { return Name; }

private:
    TSaveFile(int fd, const std::string& path) : Fd(fd), Name(path) {}
    int Fd = -1;
    std::string Name;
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

// What a file is, whatever name reaches it: device and inode on POSIX, volume serial and file
// index on Windows.
struct TFileIdentity {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    bool operator==(const TFileIdentity&) const = default;
};
// The open file's identity; nothing when the system cannot tell (some network file systems give
// every file the index 0).
std::optional<TFileIdentity> IdentityOf(const TSaveFile& file);
// True while the name the file was opened by still reaches that very file: not when another file
// was renamed over it, nor when it was removed. True for an open file whose identity the system
// cannot tell.
bool StillNamed(const TSaveFile& file);

// How long a writer waits for another writer's lock before it gives up, and how long it pauses
// between tries. Replaceable so that tests need not wait the whole time.
struct TLockWait {
    std::chrono::milliseconds Deadline{2000};
    std::chrono::milliseconds Pause{5};
};
TLockWait& LockWait();

// How a try at the writers' lock ended. Held: another open file holds it now.
enum class TLockStatus { Locked, Held, Failed };
// Takes the exclusive lock that keeps every other writer of ours out of the save (the editor's
// windows and kz3save, on either system), trying again until LockWait's deadline while another
// holds it. Held: another kept it all that time. Failed: the system gave no lock.
TLockStatus LockForWriting(TSaveFile& file);
// Gives the lock back; closing the file would too.
void Unlock(TSaveFile& file);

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

// The load both programs make: `path` opened by the open rule (for reading only with
// TAccess::Read) and every region read into `image`. Loaded leaves `file` open (for a patch, or
// for the caller to close); otherwise it is closed, and on ReadFailed the image must not be used.
enum class TLoadResult { Loaded, OpenFailed, ReadFailed };
TLoadResult LoadSaveImage(const std::string& path, TSaveFile& file, TSaveImage& image,
                          TAccess access = TAccess::ReadWrite);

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
    // One try at the writers' lock, never waiting; and its release.
    TLockStatus (*Lock)(int fd);
    TIoStatus (*Unlock)(int fd);
};
TFileCalls& FileCalls();
TFileCalls SystemFileCalls();

} // namespace savedata
