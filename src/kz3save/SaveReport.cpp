// What show prints, and the forms of names every message uses. The UTF-8 reading below is our
// own, a few lines: the libraries kz3save links (nlohmann's JSON; iconv, on Linux only) offer
// none that says where a sequence ends and what it holds.

#include "SaveReport.h"

#include "Cp932.h"
#include "Kz3SaveTexts.h"
#include "SaveCommandLine.h"
#include "SaveLayout.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

using namespace savedata;
using SaveTexts::Fill;

namespace {

// Right-aligned in `width` columns.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The length of the UTF-8 sequence at the start of `text` and the character it holds, or 0 when
// it is none (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t Utf8Sequence(std::string_view text, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        character = character << 6 | (next & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

// `b` as two lower-case hexadecimal digits.
void AppendHex(std::string& out, unsigned char b) {
    static constexpr char digits[] = "0123456789abcdef";
    out += digits[b >> 4];
    out += digits[b & 15];
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Money is stored in units of 10 yen; in yen it may need more than 32 bits.
long long Yen(std::int32_t tens) {
    return static_cast<long long>(tens) * 10;
}

} // namespace

std::string Hex(const TBlockBytes& bytes) {
    std::string text;
    for (const std::uint8_t b : bytes)
        AppendHex(text, b);
    return text;
}

std::string Printable(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        char32_t character = 0;
        const std::size_t length = Utf8Sequence(text, character);
        const std::size_t taken = length == 0 ? 1 : length;
        if (length == 0 || IsControl(character)) {
            for (std::size_t i = 0; i < taken; ++i) {
                shown += "\\x";
                AppendHex(shown, static_cast<unsigned char>(text[i]));
            }
        } else {
            shown.append(text.substr(0, taken));
        }
        text.remove_prefix(taken);
    }
    return shown;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t character = 0;
        const std::size_t length = Utf8Sequence(text, character);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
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
    std::string text = Printable(file) + "\n";
    text += Fill(SaveTexts::ShowDate,
                 {DateText(header.Year.get(), header.Month.get(), header.Day.get())});
    text += Fill(SaveTexts::ShowName, {Printable(NameOf(header))});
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

namespace {

// A string as JSON, through nlohmann's serializer: its escapes, and U+FFFD where the bytes are no
// UTF-8.
std::string JsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Digits written straight into the line: there are some two hundred numbers in each save's.
void Digits(std::string& out, long long number) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// `"key":` (after a comma, unless the object or array has just begun).
void Key(std::string& out, std::string_view key) {
    if (out.back() != '{' && out.back() != '[')
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void Member(std::string& out, std::string_view key, std::string_view json) {
    Key(out, key);
    out += json;
}

void Member(std::string& out, std::string_view key, long long number) {
    Key(out, key);
    Digits(out, number);
}

void DateMember(std::string& out, std::string_view key, int year, int month, int day) {
    Key(out, key);
    out += '{';
    Member(out, "year", year);
    Member(out, "month", month);
    Member(out, "day", day);
    out += '}';
}

// What never changes in a stock's object, from its start to its price: made once.
const std::string& StockStart(int stock) {
    static const auto starts = [] {
        std::array<std::string, StockCount> json;
        for (int i = 0; i < StockCount; ++i)
            json[i]
                .append(R"({"number":)")
                .append(std::to_string(i + 1))
                .append(R"(,"name":)")
                .append(JsonString(std::string(StockName(i))))
                .append(R"(,"price":)");
        return json;
    }();
    return starts[stock];
}

} // namespace

// Written out member by member as one line, in the order and with the bytes a JSON tree of the
// same members would be dumped with, but without building one: a call over many saves costs
// little more for each.
std::string ShowJson(const std::string& file, TSaveImage& save) {
    const TSaveHeader& header = save.Header;
    std::string out = "{";
    out.reserve(4096);
    Member(out, "file", JsonString(file));
    // Lossy in "file" (U+FFFD where it stands); exact here, so that a script can name the same
    // file again. Only there, so that the objects of every other name keep their bytes.
    if (!IsUtf8(file))
        Member(out, "file_hex", '"' + Hex(TBlockBytes(file.begin(), file.end())) + '"');
    DateMember(out, "date", header.Year.get(), header.Month.get(), header.Day.get());
    Member(out, "name", JsonString(NameOf(header)));
    TBlockBytes name(header.Name.begin(), header.Name.end());
    name.resize(strnlen(header.Name.data(), header.Name.size()));
    Member(out, "name_cp932_hex", '"' + Hex(name) + '"');
    const std::int32_t cash = save.Totals.Funds.get();
    Member(out, "cash_10yen", cash);
    Member(out, "cash_yen", Yen(cash));
    out += ",\"stocks\":[";
    for (int i = 0; i < StockCount; ++i) {
        const int held = save.Holdings[i].get();
        if (i > 0)
            out += ',';
        out += StockStart(i);
        Digits(out, save.Stocks[i].Price.get());
        out += R"(,"held_10shares":)";
        Digits(out, held);
        out += R"(,"held_shares":)";
        Digits(out, held * 10);
        out += '}';
    }
    out += ']';
    Member(out, "holdings_value_stored", save.Totals.StockValue.get());
    out += ",\"loans\":[";
    for (int k = 0; k < LoanCount; ++k) {
        const TLoanEntry& loan = save.Loans[k];
        if (loan.Amount.get() < 1)
            continue;
        if (out.back() != '[')
            out += ',';
        out += '{';
        Member(out, "slot", k + 1);
        DateMember(out, "due", loan.DueYear.get(), loan.DueMonth.get(), loan.DueDay.get());
        Member(out, "rate", save.LoanRates[k].get());
        Member(out, "amount_10yen", loan.Amount.get());
        Member(out, "amount_yen", Yen(loan.Amount.get()));
        out += '}';
    }
    out += ']';
    const std::int32_t debt = save.Totals.DebtTotal.get();
    Member(out, "debt_total_10yen", debt);
    Member(out, "debt_total_yen", Yen(debt));
    out += "}\n";
    return out;
}
