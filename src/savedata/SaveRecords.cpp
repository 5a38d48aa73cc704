#include "SaveRecords.h"

namespace savedata {

std::int32_t StockValueOf(const TStockEntry* stocks, const TLeI16* holdings) {
    std::uint32_t sum = 0;
    for (int i = 0; i < StockCount; ++i) {
        // Both factors are 16-bit, so the product always fits; only the sum wraps.
        const std::int32_t product = std::int32_t{holdings[i].get()} * stocks[i].Price.get();
        sum += static_cast<std::uint32_t>(product);
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t DebtTotalOf(const TLoanEntry* loans) {
    std::uint32_t sum = 0;
    for (int k = 0; k < LoanCount; ++k)
        sum += static_cast<std::uint32_t>(loans[k].Amount.get());
    return static_cast<std::int32_t>(sum);
}

void CloseUpLoans(TLoanEntry* loans, TLeI16* rates, int index) {
    if (index < 0 || index >= LoanCount)
        return;
    for (int i = index; i < LoanCount - 1; ++i) {
        loans[i] = loans[i + 1];
        rates[i] = rates[i + 1];
    }
    loans[LoanCount - 1] = TLoanEntry{};
    rates[LoanCount - 1] = TLeI16{};
}

} // namespace savedata
