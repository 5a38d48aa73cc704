#include "TestFiles.h"

#include "SaveLayout.h"

#include <fstream>
#include <random>
#include <stdexcept>

using namespace savedata;

#ifndef KZ3_TEST_NO_FILES
TTempDir::TTempDir() {
    // create_directory fails on a name that is taken, so the folder is ours alone.
    std::random_device seed;
    std::mt19937 rng(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = base / ("kz3test-" + std::to_string(rng()));
        if (std::filesystem::create_directory(dir)) {
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
            Dir = dir;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    // A test may have taken write permission away; give it back so removal works as any user.
    for (auto it = std::filesystem::recursive_directory_iterator(Dir, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Dir, ignored);
}

void WriteFile(const std::filesystem::path& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

TBytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

#endif

TBytes RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    TBytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

TBytes Slice(const TBytes& bytes, std::size_t offset, std::size_t size) {
    return TBytes(bytes.begin() + offset, bytes.begin() + offset + size);
}

TBytes Slice(const void* area, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(area);
    return TBytes(bytes, bytes + size);
}

void PutI8(TBytes& bytes, std::size_t offset, int value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value);
}

void PutI16(TBytes& bytes, std::size_t offset, int value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes.at(offset) = static_cast<std::uint8_t>(u);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(u >> 8);
}

void PutI32(TBytes& bytes, std::size_t offset, std::int64_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

int GetI16(const TBytes& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

std::int32_t GetI32(const TBytes& bytes, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    return static_cast<std::int32_t>(u);
}

TSaveBuilder::TSaveBuilder(std::size_t size, std::uint32_t seed) : Bytes(RandomBytes(size, seed)) {
    Date(1995, 4, 1).Name("TEST").Funds(1000).NoLoans();
    for (int i = 0; i < StockCount; ++i)
        Price(i, 100 + i).Holding(i, i);
}

TSaveBuilder& TSaveBuilder::Date(int year, int month, int day) {
    PutI16(Bytes, HeaderRegion.Offset + 0, day);
    PutI16(Bytes, HeaderRegion.Offset + 2, month);
    PutI16(Bytes, HeaderRegion.Offset + 4, year);
    return *this;
}

TSaveBuilder& TSaveBuilder::Name(const std::string& cp932Bytes) {
    const std::size_t at = HeaderRegion.Offset + 26;
    for (std::size_t i = 0; i < 28; ++i)
        Bytes.at(at + i) = i < cp932Bytes.size() ? static_cast<std::uint8_t>(cp932Bytes[i]) : 0;
    return *this;
}

TSaveBuilder& TSaveBuilder::Funds(std::int32_t value) {
    PutI32(Bytes, FundsRegion.Offset, value);
    return *this;
}
TSaveBuilder& TSaveBuilder::DebtTotal(std::int32_t value) {
    PutI32(Bytes, DebtTotalRegion.Offset, value);
    return *this;
}
TSaveBuilder& TSaveBuilder::StockValue(std::int32_t value) {
    PutI32(Bytes, StockValueRegion.Offset, value);
    return *this;
}
TSaveBuilder& TSaveBuilder::Price(int stock, int value) {
    PutI16(Bytes, StocksRegion.Offset + 26 * stock, value);
    return *this;
}
TSaveBuilder& TSaveBuilder::Holding(int stock, int value) {
    PutI16(Bytes, HoldingsRegion.Offset + 2 * stock, value);
    return *this;
}
TSaveBuilder& TSaveBuilder::Rate(int slot, int value) {
    PutI16(Bytes, LoanRatesRegion.Offset + 2 * slot, value);
    return *this;
}
TSaveBuilder& TSaveBuilder::Loan(int slot, std::int32_t amount, int year, int month, int day) {
    const std::size_t at = LoansRegion.Offset + 8 * slot;
    PutI32(Bytes, at, amount);
    PutI8(Bytes, at + 4, day);
    PutI8(Bytes, at + 5, month);
    PutI16(Bytes, at + 6, year);
    return *this;
}
TSaveBuilder& TSaveBuilder::NoLoans() {
    for (int k = 0; k < LoanCount; ++k)
        Loan(k, 0, 0, 0, 0).Rate(k, 0);
    return *this;
}

bool SameOutside(const TBytes& before, const TBytes& after, const std::vector<TRange>& ranges) {
    if (before.size() != after.size())
        return false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        bool inside = false;
        for (const auto& r : ranges)
            inside = inside || (i >= r.First && i < r.Last);
        if (!inside && before[i] != after[i])
            return false;
    }
    return true;
}
