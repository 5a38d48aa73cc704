#pragma once
// The fixed layout of a カザミドリ３ save file (AV?.DAT): eight regions at absolute offsets, all
// little-endian. Nothing is located by searching; the file carries no signature.

#include <cstddef>
#include <cstdint>

namespace savedata {

struct TRegion {
    std::int64_t Offset;
    std::size_t Size;
    constexpr std::int64_t End() const { return Offset + static_cast<std::int64_t>(Size); }
    constexpr bool operator==(const TRegion&) const = default;
};

inline constexpr int StockCount = 36;
inline constexpr int LoanCount = 5;
inline constexpr int AllStocksIndex = 36;

inline constexpr TRegion HeaderRegion{6, 54};
inline constexpr TRegion StocksRegion{3752, 936};
inline constexpr TRegion HoldingsRegion{4688, 72};
inline constexpr TRegion LoanRatesRegion{4778, 10};
inline constexpr TRegion FundsRegion{5044, 4};
inline constexpr TRegion StockValueRegion{5068, 4};
inline constexpr TRegion DebtTotalRegion{6188, 4};
inline constexpr TRegion LoansRegion{6232, 40};

// Every block lies below this offset; a shorter file cannot hold a save.
inline constexpr std::int64_t MinimumFileSize = 6272;

// From the header's first byte to the end of the loan table: every region lies inside, so one
// read brings everything the editor knows of a save.
inline constexpr TRegion SaveSpan{HeaderRegion.Offset,
                                  static_cast<std::size_t>(MinimumFileSize - HeaderRegion.Offset)};

static_assert(StocksRegion.End() == HoldingsRegion.Offset);
static_assert(LoansRegion.End() == MinimumFileSize);

} // namespace savedata
