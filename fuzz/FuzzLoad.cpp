// A save file of any bytes and any length, chosen in the real window: a refused load leaves
// everything on screen and in the work areas as it was; an accepted one brings the file's bytes,
// and its date and name and every column of every loan row read as a formatter of our own says.

#include "FuzzSupport.h"

#include "MessageBox.h"
#include "OpenDialog.h"
#include "QtForm.h"
#include "Unit1.h"

#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace savedata;

namespace {

// The layout, as the format's table gives it: where each region lies, and its size. Written out
// here so that a wrong offset in the editor cannot hide behind the same constant.
struct TPlace {
    std::size_t At, Size;
};
constexpr TPlace HeaderAt{6, 54}, StocksAt{3752, 936}, HoldingsAt{4688, 72}, RatesAt{4778, 10},
    FundsAt{5044, 4}, StockValueAt{5068, 4}, DebtAt{6188, 4}, LoansAt{6232, 40};
constexpr std::size_t SaveSize = 6272;

std::string SavePathName;
std::vector<TMessageBoxCall> Boxes;

struct TSnapshot {
    QString Caption;
    QString Funds;
    QString Shares;
    std::vector<QStringList> Rows;
    std::vector<std::uint8_t> Areas;
    std::uint8_t Totals[sizeof(TTotals)];

    bool operator==(const TSnapshot& other) const {
        return Caption == other.Caption && Funds == other.Funds && Shares == other.Shares &&
               Rows == other.Rows && Areas == other.Areas &&
               std::memcmp(Totals, other.Totals, sizeof Totals) == 0;
    }
};

void Append(std::vector<std::uint8_t>& out, const void* area, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(area);
    out.insert(out.end(), bytes, bytes + size);
}

TSnapshot Take() {
    TSnapshot shot;
    shot.Caption = qt::Widget(*Form1->Label2)->text();
    shot.Funds = qt::Widget(*Form1->CSpinEdit1)->Text();
    shot.Shares = qt::Widget(*Form1->CSpinEdit2)->Text();
    for (int row = 0; row < qt::Widget(*Form1->ListView1)->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = qt::Widget(*Form1->ListView1)->topLevelItem(row);
        QStringList texts;
        for (int column = 0; column < item->columnCount(); ++column)
            texts << item->text(column);
        shot.Rows.push_back(texts);
    }
    Append(shot.Areas, Header, HeaderAt.Size);
    Append(shot.Areas, Stocks, StocksAt.Size);
    Append(shot.Areas, Holdings, HoldingsAt.Size);
    Append(shot.Areas, LoanRates, RatesAt.Size);
    Append(shot.Areas, Loans, LoansAt.Size);
    std::memcpy(shot.Totals, &Totals, sizeof Totals);
    return shot;
}

// The window's texts formed again here, from the file's bytes, without printf.

int I16(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}
std::int32_t I32(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                                     std::uint32_t{b[at + 2]} << 16 |
                                     std::uint32_t{b[at + 3]} << 24);
}

// At least `width` characters, zeros after the sign; wider values in full.
std::string Padded(long long value, int width, char fill = '0') {
    std::string digits;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    const std::string sign = value < 0 ? "-" : "";
    const int pad = width - static_cast<int>(sign.size() + digits.size());
    if (fill == '0')
        return sign + std::string(pad > 0 ? pad : 0, '0') + digits;
    return std::string(pad > 0 ? pad : 0, fill) + sign + digits;
}

std::string DateText(int year, int month, int day) {
    return Padded(year, 3) + "年" + Padded(month, 2) + "月" + Padded(day, 2) + "日";
}

// The rate: a blank where a plus sign would stand, at least three characters.
std::string RateText(int rate) {
    const std::string signed_ = (rate < 0 ? "" : " ") + Padded(rate, 0);
    return std::string(signed_.size() < 3 ? 3 - signed_.size() : 0, ' ') + signed_;
}

// Yen with commas between groups of three, right-aligned in 15 characters.
std::string AmountText(std::int32_t amount) {
    std::string digits = Padded(static_cast<long long>(amount) * 10, 0);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return std::string(digits.size() < 15 ? 15 - digits.size() : 0, ' ') + digits;
}

// The date and the name. A name of plain ASCII must come out as its bytes; any other name must
// come out as no more characters than it has bytes, after the date.
void CheckHeaderText(const std::uint8_t* data) {
    const QString shown = qt::Widget(*Form1->Label2)->text();
    const QString date =
        QString::fromStdString(DateText(I16(data, 10), I16(data, 8), I16(data, 6)) + "：");
    FUZZ_CHECK(shown.startsWith(date));
    const auto* name = reinterpret_cast<const char*>(data + 32);
    std::size_t length = 0;
    while (length < 28 && name[length] != 0)
        ++length;
    const bool ascii =
        std::all_of(name, name + length, [](char c) { return c >= 0x20 && c < 0x7F; });
    if (ascii)
        FUZZ_CHECK(shown == date + QString::fromLatin1(name, static_cast<qsizetype>(length)));
    else
        FUZZ_CHECK(shown.size() - date.size() <= static_cast<qsizetype>(length));
}

bool Holds(const void* area, const std::uint8_t* file, TPlace place) {
    return std::memcmp(area, file + place.At, place.Size) == 0;
}

QString Clamped(const qt::TQtCSpinEdit* field, std::int64_t value) {
    return QString::number(std::clamp<std::int64_t>(value, field->MinValue(), field->MaxValue()));
}

void CheckAccepted(const std::uint8_t* data) {
    FUZZ_CHECK(Boxes.empty());
    FUZZ_CHECK(SaveSelected());
    FUZZ_CHECK(Holds(Header, data, HeaderAt));
    FUZZ_CHECK(Holds(Stocks, data, StocksAt));
    FUZZ_CHECK(Holds(Holdings, data, HoldingsAt));
    FUZZ_CHECK(Holds(LoanRates, data, RatesAt));
    FUZZ_CHECK(Holds(Loans, data, LoansAt));
    FUZZ_CHECK(Holds(&Totals.Funds, data, FundsAt));
    FUZZ_CHECK(Holds(&Totals.StockValue, data, StockValueAt));
    FUZZ_CHECK(Holds(&Totals.DebtTotal, data, DebtAt));

    FUZZ_CHECK(qt::Widget(*Form1->CSpinEdit1)->Text() ==
               Clamped(qt::Widget(*Form1->CSpinEdit1), Totals.Funds.get()));
    const int stock = qt::Widget(*Form1->ComboBox1)->currentIndex();
    if (stock >= 0 && stock < 36)
        FUZZ_CHECK(qt::Widget(*Form1->CSpinEdit2)->Text() ==
                   Clamped(qt::Widget(*Form1->CSpinEdit2), Holdings[stock].get()));

    CheckHeaderText(data);
    int row = 0;
    for (std::size_t slot = 0; slot < 5; ++slot) {
        const std::size_t at = LoansAt.At + 8 * slot;
        const std::int32_t amount = I32(data, at);
        if (amount < 1)
            continue;
        FUZZ_CHECK(row < qt::Widget(*Form1->ListView1)->topLevelItemCount());
        const QTreeWidgetItem* item = qt::Widget(*Form1->ListView1)->topLevelItem(row++);
        FUZZ_CHECK(item->text(0) == QString::number(static_cast<int>(slot)));
        const int day = static_cast<std::int8_t>(data[at + 4]);
        const int month = static_cast<std::int8_t>(data[at + 5]);
        FUZZ_CHECK(item->text(1) ==
                   QString::fromStdString(DateText(I16(data, at + 6), month, day)));
        FUZZ_CHECK(item->text(2) ==
                   QString::fromStdString(RateText(I16(data, RatesAt.At + 2 * slot))));
        FUZZ_CHECK(item->text(3) == QString::fromStdString(AmountText(amount)));
    }
    FUZZ_CHECK(row == qt::Widget(*Form1->ListView1)->topLevelItemCount());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication();
    // An empty prefix: the window starts without the game's registry entry.
    ::setenv("WINEPREFIX", MakeScratchFolder("kz3fuzz-prefix").c_str(), 1);
    SavePathName = MakeScratchFolder("kz3fuzz-load") + "/AV1.DAT";
    SetMessageBoxHook([](const TMessageBoxCall& call) {
        Boxes.push_back(call);
        return IDOK;
    });
    Form1 = new TForm1();
    qt::Widget(*Form1)->show();
    QApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteWholeFile(SavePathName, data, size);
    Boxes.clear();
    const TSnapshot before = Take();

    TOpenDialog::SetNextFileName(SavePathName);
    Form1->Button1Click();
    // Lets the window lay out and paint what it now shows.
    QApplication::processEvents();

    if (size < SaveSize) {
        FUZZ_CHECK(Boxes.size() == 1 && Boxes.front().Style == (MB_OK | MB_ICONERROR));
        FUZZ_CHECK(!SaveSelected());
        FUZZ_CHECK(Take() == before);
    } else {
        CheckAccepted(data);
    }
    return 0;
}
