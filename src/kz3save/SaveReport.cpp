#include "SaveReport.h"

#include "Cp932.h"
#include "Kz3SaveTexts.h"
#include "SaveCommandLine.h"
#include "SaveLayout.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>

using namespace savedata;
using SaveTexts::Fill;

namespace {

// Right-aligned in `width` columns.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Money is stored in units of 10 yen; in yen it may need more than 32 bits.
long long Yen(std::int32_t tens) {
    return static_cast<long long>(tens) * 10;
}

} // namespace

std::string Hex(const TBlockBytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string Grouped(long long value) {
    const bool negative = value < 0;
    // Through unsigned, so that the smallest value has a magnitude too.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return negative ? "-" + text : text;
}

std::string DateText(int year, int month, int day) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%03d-%02d-%02d", year, month, day);
    return buffer;
}

std::string NameOf(const TSaveHeader& header) {
    return DecodeCp932(header.Name.data(), strnlen(header.Name.data(), header.Name.size()));
}

std::string ShowText(const std::string& file, TSaveImage& save) {
    const TSaveHeader& header = save.Header;
    std::string text = file + "\n";
    text += Fill(SaveTexts::ShowDate,
                 {DateText(header.Year.get(), header.Month.get(), header.Day.get())});
    text += Fill(SaveTexts::ShowName, {NameOf(header)});
    const std::int32_t cash = save.Totals.Funds.get();
    text += Fill(SaveTexts::ShowCash, {std::to_string(cash), Grouped(Yen(cash))});
    text += SaveTexts::ShowStocksHead.Str();
    for (int i = 0; i < StockCount; ++i)
        text += Fill(SaveTexts::ShowStock,
                     {Padded(std::to_string(i + 1), 3),
                      Padded(std::to_string(save.Stocks[i].Price.get()), 5),
                      Padded(std::to_string(save.Holdings[i].get()), 18), StockName(i)});
    text += Fill(SaveTexts::ShowHoldingsValue, {std::to_string(save.Totals.StockValue.get())});
    bool anyLoan = false;
    for (int k = 0; k < LoanCount; ++k) {
        const TLoanEntry& loan = save.Loans[k];
        // As the window lists them: a slot holds a loan when its amount is 1 or more.
        if (loan.Amount.get() < 1)
            continue;
        if (!anyLoan)
            text += SaveTexts::ShowLoansHead.Str();
        anyLoan = true;
        text += Fill(SaveTexts::ShowLoan,
                     {std::to_string(k + 1),
                      DateText(loan.DueYear.get(), loan.DueMonth.get(), loan.DueDay.get()),
                      Padded(std::to_string(save.LoanRates[k].get()), 4),
                      Padded(Grouped(Yen(loan.Amount.get())), 14)});
    }
    if (!anyLoan)
        text += SaveTexts::ShowNoLoans.Str();
    const std::int32_t debt = save.Totals.DebtTotal.get();
    text += Fill(SaveTexts::ShowDebt, {std::to_string(debt), Grouped(Yen(debt))});
    return text;
}

std::string ShowJson(const std::string& file, TSaveImage& save) {
    using nlohmann::ordered_json;
    const TSaveHeader& header = save.Header;
    ordered_json out;
    out["file"] = file;
    out["date"] = {
        {"year", header.Year.get()}, {"month", header.Month.get()}, {"day", header.Day.get()}};
    out["name"] = NameOf(header);
    TBlockBytes name(header.Name.begin(), header.Name.end());
    name.resize(strnlen(header.Name.data(), header.Name.size()));
    out["name_cp932_hex"] = Hex(name);
    const std::int32_t cash = save.Totals.Funds.get();
    out["cash_10yen"] = cash;
    out["cash_yen"] = Yen(cash);
    ordered_json stocks = ordered_json::array();
    for (int i = 0; i < StockCount; ++i) {
        const int held = save.Holdings[i].get();
        stocks.push_back({{"number", i + 1},
                          {"name", StockName(i)},
                          {"price", save.Stocks[i].Price.get()},
                          {"held_10shares", held},
                          {"held_shares", held * 10}});
    }
    out["stocks"] = std::move(stocks);
    out["holdings_value_stored"] = save.Totals.StockValue.get();
    ordered_json loans = ordered_json::array();
    for (int k = 0; k < LoanCount; ++k) {
        const TLoanEntry& loan = save.Loans[k];
        if (loan.Amount.get() < 1)
            continue;
        loans.push_back({{"slot", k + 1},
                         {"due",
                          {{"year", loan.DueYear.get()},
                           {"month", loan.DueMonth.get()},
                           {"day", loan.DueDay.get()}}},
                         {"rate", save.LoanRates[k].get()},
                         {"amount_10yen", loan.Amount.get()},
                         {"amount_yen", Yen(loan.Amount.get())}});
    }
    out["loans"] = std::move(loans);
    const std::int32_t debt = save.Totals.DebtTotal.get();
    out["debt_total_10yen"] = debt;
    out["debt_total_yen"] = Yen(debt);
    // A file name in bytes that are no UTF-8 is written with U+FFFD where they stand.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
