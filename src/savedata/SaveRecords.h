#pragma once
// Byte images of the save's records. Every field is stored as its little-endian bytes, so a record
// is exactly the file's bytes on any host, with no padding and no alignment demands.

#include "SaveLayout.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace savedata {

template <typename T> struct TLe {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    using Unsigned = std::make_unsigned_t<T>;

    std::array<std::uint8_t, sizeof(T)> Bytes;

    constexpr T get() const {
        Unsigned u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<Unsigned>(u | static_cast<Unsigned>(Bytes[i]) << (8 * i));
        return static_cast<T>(u);
    }
    constexpr void set(T value) {
        auto u = static_cast<Unsigned>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            Bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
};

using TLeI8 = TLe<std::int8_t>;
using TLeI16 = TLe<std::int16_t>;
using TLeI32 = TLe<std::int32_t>;

inline constexpr std::size_t NameSize = 28;

struct TSaveHeader {
    TLeI16 Day;
    TLeI16 Month;
    TLeI16 Year;
    std::array<std::uint8_t, 20> Reserved;
    std::array<char, NameSize> Name; // CP932, ended by its first zero byte if it has one
};

struct TStockEntry {
    TLeI16 Price;
    std::array<std::uint8_t, 24> Reserved;
};

struct TLoanEntry {
    TLeI32 Amount; // units of 10 yen; 0 or less marks an empty slot
    TLeI8 DueDay;
    TLeI8 DueMonth;
    TLeI16 DueYear;
};

// In memory the three 32-bit values sit together; in the file each has its own offset.
struct TTotals {
    TLeI32 Funds;
    TLeI32 StockValue;
    TLeI32 DebtTotal;
};

static_assert(sizeof(TLeI16) == 2 && alignof(TLeI16) == 1);
static_assert(sizeof(TSaveHeader) == HeaderRegion.Size);
static_assert(sizeof(TStockEntry) * StockCount == StocksRegion.Size);
static_assert(sizeof(TLeI16) * StockCount == HoldingsRegion.Size);
static_assert(sizeof(TLeI16) * LoanCount == LoanRatesRegion.Size);
static_assert(sizeof(TLoanEntry) * LoanCount == LoansRegion.Size);
static_assert(sizeof(TTotals) == 12);
static_assert(std::is_trivially_copyable_v<TSaveHeader> &&
              std::is_trivially_copyable_v<TLoanEntry>);

// Sum of Holdings[i] * Stocks[i].Price over all stocks, wrapping modulo 2^32 as the game does.
std::int32_t StockValueOf(const TStockEntry* stocks, const TLeI16* holdings);

// Sum of Amount over all loan slots, empty ones included, wrapping modulo 2^32.
std::int32_t DebtTotalOf(const TLoanEntry* loans);

// Removes the loan in slot `index` (0 to LoanCount-1): the slots behind it move down by one with
// their rates, and the last slot and its rate are cleared. Other gaps are left where they are.
// Any other index changes nothing.
void CloseUpLoans(TLoanEntry* loans, TLeI16* rates, int index);

} // namespace savedata
