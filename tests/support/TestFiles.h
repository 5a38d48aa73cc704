#pragma once
// Temporary folders and save files built in code: no fixture is checked in.

#include "SaveFile.h"

#include <cstdint>
#include <cstring>
#ifndef KZ3_TEST_NO_FILES
#include <filesystem>
#endif
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// KZ3_TEST_NO_FILES: saves in memory only, for a build whose library has no std::filesystem (the
// web page's WebAssembly, where the core's own suites run in Node.js).
#ifndef KZ3_TEST_NO_FILES

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return Dir; }
    std::filesystem::path operator/(const std::string& name) const { return Dir / name; }

private:
    std::filesystem::path Dir;
};

void WriteFile(const std::filesystem::path& path, const TBytes& bytes);
TBytes ReadFile(const std::filesystem::path& path);
#endif

TBytes RandomBytes(std::size_t size, std::uint32_t seed);

// `size` bytes of `bytes` from `offset`; `size` bytes of memory from `area`.
TBytes Slice(const TBytes& bytes, std::size_t offset, std::size_t size);
TBytes Slice(const void* area, std::size_t size);

// The byte image of a record as it stands in memory.
template <typename T> TBytes BytesOf(const T& value) {
    TBytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Puts the system's write and close calls back when it goes, whatever a test put in their place.
class TFileCallsGuard {
public:
    TFileCallsGuard() = default;
    explicit TFileCallsGuard(savedata::TFileCalls calls) { savedata::FileCalls() = calls; }
    ~TFileCallsGuard() { savedata::FileCalls() = savedata::SystemFileCalls(); }
    TFileCallsGuard(const TFileCallsGuard&) = delete;
    TFileCallsGuard& operator=(const TFileCallsGuard&) = delete;
};

#ifndef KZ3_TEST_NO_FILES
// Another writer in the middle of its command, as far as the save's lock goes: an open of its own
// (its own open file description, its own handle) holding the writers' lock as the editor and
// kz3save take it, until Release or the end. Written out here rather than taken from savedata: on
// Linux an open-file-description write lock on the whole file, on Windows an exclusive LockFileEx
// of the one byte at 2^62.
class TWritersLockHolder {
public:
    explicit TWritersLockHolder(const std::filesystem::path& path);
    ~TWritersLockHolder();
    TWritersLockHolder(const TWritersLockHolder&) = delete;
    TWritersLockHolder& operator=(const TWritersLockHolder&) = delete;
    bool Holds() const { return Holding; }
    void Release();

private:
    std::intptr_t Handle = -1;
    bool Holding = false;
};
#endif

void PutI8(TBytes& bytes, std::size_t offset, int value);
void PutI16(TBytes& bytes, std::size_t offset, int value);
void PutI32(TBytes& bytes, std::size_t offset, std::int64_t value);
int GetI16(const TBytes& bytes, std::size_t offset);
std::int32_t GetI32(const TBytes& bytes, std::size_t offset);

// A plausible save of `size` bytes: random filler, then a date, a name and a few values.
struct TSaveBuilder {
    explicit TSaveBuilder(std::size_t size = 8192, std::uint32_t seed = 1);
    TSaveBuilder& Date(int year, int month, int day);
    TSaveBuilder& Name(const std::string& cp932Bytes); // copied with a zero after it when it fits
    TSaveBuilder& Funds(std::int32_t value);
    TSaveBuilder& DebtTotal(std::int32_t value);
    TSaveBuilder& StockValue(std::int32_t value);
    TSaveBuilder& Price(int stock, int value);
    TSaveBuilder& Holding(int stock, int value);
    TSaveBuilder& Rate(int slot, int value);
    TSaveBuilder& Loan(int slot, std::int32_t amount, int year, int month, int day);
    TSaveBuilder& NoLoans(); // every slot empty, every rate 0
    TBytes Bytes;
};

// Byte ranges [first, last) that the editor may change.
struct TRange {
    std::size_t First;
    std::size_t Last;
};
// Every byte outside the ranges is equal, and so are the lengths.
bool SameOutside(const TBytes& before, const TBytes& after, const std::vector<TRange>& ranges);
