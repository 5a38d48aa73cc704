#pragma once
// The window's rules that need no window: the presets, what the share field shows for a stock,
// and the loan list's texts. No toolkit and no system, so the web page's module holds the same.

#include "SaveRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int32_t FundsPreset = 2100000000;
inline constexpr int SharesPreset = 9999;

// What the share field shows for the selector's `index`: one stock's count, SharesPreset for all
// stocks, nothing (the field keeps its text) for typed text that names no stock.
std::optional<int> ShownShareCount(int index, const savedata::TLeI16* holdings);

// An amount in units of 10 yen (1 or more) as yen: 15 characters, right-aligned, comma groups.
std::string FormatAmount(std::int32_t amount);

// A date of the save in a date text of the catalogue (%1 the year, %2 the month, %3 the day), as
// the window shows them: the year in 3 digits at least, the month and the day in 2.
std::string DateText(std::string_view pattern, int year, int month, int day);

// A loan's interest rate as its column shows it.
std::string FormatRate(std::int16_t rate);

// A slot holds a loan when its amount is 1 or more; only those are listed.
inline bool HoldsLoan(const savedata::TLoanEntry& loan) {
    return loan.Amount.get() >= 1;
}

// The share count the share command writes: the field's value cut to the count's 16 bits.
inline std::int16_t LowHalf(int value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
