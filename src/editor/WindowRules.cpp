/*
 * Decides which share count to show and turns amounts, rates and dates into fixed-width text,
 * working from the arguments alone and keeping no state between calls.
 */
#include "WindowRules.h"

#include "Placeholders.h"

#include <cstdio>

using namespace savedata;

std::optional<int> ShownShareCount(int index, const TLeI16* holdings) {
    // The holdings are read only for an index from 0 to AllStocksIndex - 1, so the pointer is not
    // touched for the other two answers.
    if (index < 0)
        return std::nullopt;
    if (index >= AllStocksIndex)
        return SharesPreset;
    return holdings[index].get();
}

std::string FormatAmount(std::int32_t v) {
    char buffer[260];
    // Splitting before the factor of 10 keeps the arithmetic in 32 bits: 123456 gives 1, 234 and
    // 56 * 10, shown as 1,234,560.
    if (v > 99999999)
        std::snprintf(buffer, sizeof buffer, "% 3d,%03d,%03d,%03d", v / 100000000,
                      (v % 100000000) / 100000, (v % 100000) / 100, (v % 100) * 10);
    else if (v > 99999)
        std::snprintf(buffer, sizeof buffer, "% 7d,%03d,%03d", v / 100000, (v % 100000) / 100,
                      (v % 100) * 10);
    else if (v > 99)
        std::snprintf(buffer, sizeof buffer, "% 11d,%03d", v / 100, (v % 100) * 10);
    else // 64 bits: the callers pass 1 or more, but nothing below 1 may overflow either
        std::snprintf(buffer, sizeof buffer, "% 15lld", static_cast<long long>(v) * 10);
    return buffer;
}

std::string FormatRate(std::int16_t rate) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "% 3d", rate);
    return buffer;
}

std::string DateText(std::string_view pattern, int year, int month, int day) {
    return Fill(pattern, {ZeroPadded(year, 3), ZeroPadded(month, 2), ZeroPadded(day, 2)});
}
