#include "SaveRecords.h"
#include "SaveLayout.h"
#include "TestFiles.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace savedata;

namespace {

template <typename T> T FromRegion(const TBytes& bytes, TRegion region) {
    static_assert(std::is_trivially_copyable_v<T>);
    EXPECT_EQ(sizeof(T), region.Size);
    T record;
    std::memcpy(&record, bytes.data() + region.Offset, sizeof(T));
    return record;
}

template <typename T> struct TLeCase {
    std::array<std::uint8_t, sizeof(T)> Bytes;
    T Value;
};

// Both directions against the same table: the stored bytes read as the value, and setting the
// value stores exactly those bytes.
template <typename T> void ExpectLeCases(const std::vector<TLeCase<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << std::int64_t{c.Value});
        TLe<T> read;
        std::memcpy(&read, c.Bytes.data(), sizeof(T));
        EXPECT_EQ(read.get(), c.Value);

        TLe<T> written;
        written.Bytes.fill(0xAA);
        written.set(c.Value);
        EXPECT_EQ(written.Bytes, c.Bytes);
    }
}

TEST(TLe, I8IsOneSignedByte) {
    ExpectLeCases<std::int8_t>({{{0xC8}, -56}, {{0x7F}, 127}, {{0x80}, -128}, {{0xFF}, -1}});
}

TEST(TLe, I16IsLittleEndianTwosComplement) {
    ExpectLeCases<std::int16_t>({{{0xFF, 0xFF}, -1},
                                 {{0x34, 0x12}, 0x1234},
                                 {{0x00, 0x80}, -32768},
                                 {{0xFF, 0x7F}, 32767},
                                 {{0xCB, 0x07}, 1995}});
}

TEST(TLe, I32IsLittleEndianTwosComplement) {
    ExpectLeCases<std::int32_t>(
        {{{0x78, 0x56, 0x34, 0x12}, 0x12345678},
         {{0x00, 0x00, 0x00, 0x80}, std::numeric_limits<std::int32_t>::min()},
         {{0xFF, 0xFF, 0xFF, 0x7F}, std::numeric_limits<std::int32_t>::max()},
         {{0xFE, 0xFF, 0xFF, 0xFF}, -2},
         {{0x00, 0x01, 0x00, 0x00}, 256}});
}

// Random filler everywhere, and a distinct value in every field, so a field read from a wrong
// offset, with a wrong width or a wrong sign gives a wrong number.
TSaveBuilder DistinctSave() {
    TSaveBuilder save(8192, 7);
    save.Date(1995, 12, -3).Name("\x83J\x83UAB");
    for (int i = 0; i < StockCount; ++i)
        save.Price(i, i * 1801 - 32768).Holding(i, i * 1000 - 17000);
    save.Holding(5, -1);
    for (int k = 0; k < LoanCount; ++k)
        save.Rate(k, k * 7000 - 14000);
    save.Loan(0, 0x12345678, 1996, 7, 0xC8)
        .Loan(1, -1, -1, 0x80, 127)
        .Loan(2, std::numeric_limits<std::int32_t>::min(), 32767, 12, 31)
        .Loan(3, 0, 0, 0, 0)
        .Loan(4, std::numeric_limits<std::int32_t>::max(), -32768, 0xFF, 1);
    return save;
}

TEST(SaveRecords, HeaderFieldsSitAtTheirOffsets) {
    const TBytes bytes = DistinctSave().Bytes;
    const auto header = FromRegion<TSaveHeader>(bytes, HeaderRegion);

    EXPECT_EQ(header.Day.get(), -3);
    EXPECT_EQ(header.Month.get(), 12);
    EXPECT_EQ(header.Year.get(), 1995);
    EXPECT_EQ(TBytes(header.Reserved.begin(), header.Reserved.end()), Slice(bytes, 6 + 6, 20));
    const std::string name(header.Name.data(), 6);
    EXPECT_EQ(name, "\x83J\x83UAB");
    EXPECT_EQ(TBytes(header.Name.begin(), header.Name.end()), Slice(bytes, 6 + 26, 28));
}

TEST(SaveRecords, StockEntriesAndHoldingsSitAtTheirOffsets) {
    const TBytes bytes = DistinctSave().Bytes;
    const auto stocks = FromRegion<std::array<TStockEntry, StockCount>>(bytes, StocksRegion);
    const auto holdings = FromRegion<std::array<TLeI16, StockCount>>(bytes, HoldingsRegion);

    for (int i = 0; i < StockCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stocks[i].Price.get(), i * 1801 - 32768);
        const std::size_t reserved = StocksRegion.Offset + 26 * i + 2;
        EXPECT_EQ(TBytes(stocks[i].Reserved.begin(), stocks[i].Reserved.end()),
                  Slice(bytes, reserved, 24));
        if (i != 5) {
            EXPECT_EQ(holdings[i].get(), i * 1000 - 17000);
        }
    }
    EXPECT_EQ(bytes[4688 + 10], 0xFF);
    EXPECT_EQ(bytes[4688 + 11], 0xFF);
    EXPECT_EQ(holdings[5].get(), -1);
}

TEST(SaveRecords, LoanEntriesAndRatesSitAtTheirOffsets) {
    const TBytes bytes = DistinctSave().Bytes;
    const auto loans = FromRegion<std::array<TLoanEntry, LoanCount>>(bytes, LoansRegion);
    const auto rates = FromRegion<std::array<TLeI16, LoanCount>>(bytes, LoanRatesRegion);

    EXPECT_EQ(Slice(bytes, 6232, 8), (TBytes{0x78, 0x56, 0x34, 0x12, 0xC8, 0x07, 0xCC, 0x07}));

    struct TExpected {
        std::int32_t Amount;
        int Day, Month, Year;
    };
    const TExpected expected[LoanCount] = {
        {0x12345678, -56, 7, 1996},
        {-1, 127, -128, -1},
        {std::numeric_limits<std::int32_t>::min(), 31, 12, 32767},
        {0, 0, 0, 0},
        {std::numeric_limits<std::int32_t>::max(), 1, -1, -32768},
    };
    for (int k = 0; k < LoanCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(loans[k].Amount.get(), expected[k].Amount);
        EXPECT_EQ(loans[k].DueDay.get(), expected[k].Day);
        EXPECT_EQ(loans[k].DueMonth.get(), expected[k].Month);
        EXPECT_EQ(loans[k].DueYear.get(), expected[k].Year);
        EXPECT_EQ(rates[k].get(), k * 7000 - 14000);
    }
}

TEST(SaveRecords, FundsAndDebtTotalAreLittleEndian) {
    TSaveBuilder save = DistinctSave();
    save.Funds(-123456789).DebtTotal(0x01020304);
    EXPECT_EQ(FromRegion<TLeI32>(save.Bytes, FundsRegion).get(), -123456789);
    EXPECT_EQ(FromRegion<TLeI32>(save.Bytes, DebtTotalRegion).get(), 0x01020304);
}

TEST(SaveRecords, SetFieldsGiveTheFileBytes) {
    TLoanEntry loan;
    loan.Amount.set(-2);
    loan.DueDay.set(-56);
    loan.DueMonth.set(12);
    loan.DueYear.set(2001);
    TBytes expected(8);
    PutI32(expected, 0, -2);
    PutI8(expected, 4, 0xC8);
    PutI8(expected, 5, 12);
    PutI16(expected, 6, 2001);
    EXPECT_EQ(BytesOf(loan), expected);

    TTotals totals;
    totals.Funds.set(0x11223344);
    totals.StockValue.set(-1);
    totals.DebtTotal.set(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(BytesOf(totals),
              (TBytes{0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}));
}

struct TStockValueCase {
    int Holding;
    int Price;
    std::int32_t Expected;
};

void PrintTo(const TStockValueCase& c, std::ostream* os) {
    *os << c.Holding << " x " << c.Price;
}

class StockValueOfUniform : public testing::TestWithParam<TStockValueCase> {};

TEST_P(StockValueOfUniform, WrapsModulo2To32) {
    const auto& c = GetParam();
    std::array<TStockEntry, StockCount> stocks{};
    std::array<TLeI16, StockCount> holdings{};
    for (int i = 0; i < StockCount; ++i) {
        stocks[i].Price.set(static_cast<std::int16_t>(c.Price));
        holdings[i].set(static_cast<std::int16_t>(c.Holding));
    }
    EXPECT_EQ(StockValueOf(stocks.data(), holdings.data()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(SaveRecords, StockValueOfUniform,
                         testing::Values(TStockValueCase{32767, 32767, -2359260},
                                         TStockValueCase{-32768, -32768, 0},
                                         TStockValueCase{-32768, 32767, 1179648},
                                         TStockValueCase{-1, 100, -3600},
                                         TStockValueCase{0, 32767, 0}));

TEST(SaveRecords, StockValuePairsEachHoldingWithItsOwnPrice) {
    std::array<TStockEntry, StockCount> stocks{};
    std::array<TLeI16, StockCount> holdings{};
    for (int i = 0; i < StockCount; ++i) {
        stocks[i].Price.set(static_cast<std::int16_t>(i + 1));
        holdings[i].set(static_cast<std::int16_t>(i));
    }
    EXPECT_EQ(StockValueOf(stocks.data(), holdings.data()), 15540);
}

struct TDebtCase {
    std::array<std::int32_t, LoanCount> Amounts;
    std::int32_t Expected;
};

void PrintTo(const TDebtCase& c, std::ostream* os) {
    for (auto a : c.Amounts)
        *os << a << ' ';
}

class DebtTotalOfCases : public testing::TestWithParam<TDebtCase> {};

TEST_P(DebtTotalOfCases, SumsEverySlotWrapping) {
    std::array<TLoanEntry, LoanCount> loans{};
    for (int k = 0; k < LoanCount; ++k)
        loans[k].Amount.set(GetParam().Amounts[k]);
    EXPECT_EQ(DebtTotalOf(loans.data()), GetParam().Expected);
}

constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    SaveRecords, DebtTotalOfCases,
    testing::Values(TDebtCase{{100, 200, 0, 0, 300}, 600},
                    TDebtCase{{Max32, 1, 0, 0, 0}, std::numeric_limits<std::int32_t>::min()},
                    TDebtCase{{2000000000, 2000000000, 0, 0, 0}, -294967296},
                    TDebtCase{{Max32, Max32, Max32, Max32, Max32}, 2147483643},
                    // An empty slot with a negative amount still counts.
                    TDebtCase{{100, -5, 0, 0, 0}, 95},
                    TDebtCase{{Max32, 6, -5, 0, 0}, std::numeric_limits<std::int32_t>::min()}));

struct TSlot {
    std::int32_t Amount;
    int Year, Month, Day;
    int Rate;
};

struct TCloseUpCase {
    const char* Name;
    std::array<TSlot, LoanCount> Before;
    int Index;
    std::array<TSlot, LoanCount> After;
};

void PrintTo(const TCloseUpCase& c, std::ostream* os) {
    *os << c.Name;
}

class CloseUpLoansCases : public testing::TestWithParam<TCloseUpCase> {};

TEST_P(CloseUpLoansCases, MovesTheLaterSlotsDownWithTheirRates) {
    const auto& c = GetParam();
    std::array<TLoanEntry, LoanCount> loans;
    std::array<TLeI16, LoanCount> rates;
    for (int k = 0; k < LoanCount; ++k) {
        const TSlot& s = c.Before[k];
        loans[k].Amount.set(s.Amount);
        loans[k].DueYear.set(static_cast<std::int16_t>(s.Year));
        loans[k].DueMonth.set(static_cast<std::int8_t>(s.Month));
        loans[k].DueDay.set(static_cast<std::int8_t>(s.Day));
        rates[k].set(static_cast<std::int16_t>(s.Rate));
    }

    CloseUpLoans(loans.data(), rates.data(), c.Index);

    for (int k = 0; k < LoanCount; ++k) {
        SCOPED_TRACE(k);
        const TSlot& s = c.After[k];
        EXPECT_EQ(loans[k].Amount.get(), s.Amount);
        EXPECT_EQ(loans[k].DueYear.get(), s.Year);
        EXPECT_EQ(loans[k].DueMonth.get(), s.Month);
        EXPECT_EQ(loans[k].DueDay.get(), s.Day);
        EXPECT_EQ(rates[k].get(), s.Rate);
    }
    EXPECT_EQ(BytesOf(loans[LoanCount - 1]), TBytes(8, 0));
    EXPECT_EQ(BytesOf(rates[LoanCount - 1]), TBytes(2, 0));
}

constexpr std::array<TSlot, LoanCount> FullTable = {{
    {1000, 1996, 1, 10, 3},
    {2000, 1997, 2, 20, 4},
    {3000, 1998, 3, 28, 5},
    {4000, 1999, 4, 30, 6},
    {5000, 2000, 5, -56, 7},
}};

// Loans in slots 0 and 2; slot 1 is empty but still carries a date and a rate.
constexpr std::array<TSlot, LoanCount> GapTable = {{
    {1000, 1996, 1, 10, 3},
    {0, 1997, 3, 15, 9},
    {3000, 1998, 3, 28, 5},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
}};

constexpr TSlot Cleared{0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    SaveRecords, CloseUpLoansCases,
    testing::Values(TCloseUpCase{"LastOfFull",
                                 FullTable,
                                 4,
                                 {FullTable[0], FullTable[1], FullTable[2], FullTable[3], Cleared}},
                    TCloseUpCase{"FirstOfFull",
                                 FullTable,
                                 0,
                                 {FullTable[1], FullTable[2], FullTable[3], FullTable[4], Cleared}},
                    TCloseUpCase{"MiddleOfFull",
                                 FullTable,
                                 2,
                                 {FullTable[0], FullTable[1], FullTable[3], FullTable[4], Cleared}},
                    TCloseUpCase{"FirstBeforeGap",
                                 GapTable,
                                 0,
                                 {GapTable[1], GapTable[2], GapTable[3], GapTable[4], Cleared}},
                    TCloseUpCase{"AfterGap",
                                 GapTable,
                                 2,
                                 {GapTable[0], GapTable[1], GapTable[3], GapTable[4], Cleared}}),
    [](const testing::TestParamInfo<TCloseUpCase>& info) { return std::string(info.param.Name); });

TEST(CloseUpLoans, AnIndexOutsideTheTableChangesNothing) {
    std::array<TLoanEntry, LoanCount> loans;
    std::array<TLeI16, LoanCount> rates;
    for (int k = 0; k < LoanCount; ++k) {
        loans[k].Amount.set(FullTable[k].Amount);
        rates[k].set(static_cast<std::int16_t>(FullTable[k].Rate));
    }
    const auto loansBefore = loans;
    const auto ratesBefore = rates;
    for (const int index : {-1, LoanCount, 1000}) {
        SCOPED_TRACE(index);
        CloseUpLoans(loans.data(), rates.data(), index);
        EXPECT_EQ(std::memcmp(loans.data(), loansBefore.data(), sizeof loans), 0);
        EXPECT_EQ(std::memcmp(rates.data(), ratesBefore.data(), sizeof rates), 0);
    }
}

} // namespace
