// A save file of any bytes and any length, chosen in the real window: a refused load leaves
// everything on screen and in the work areas as it was; an accepted one brings the file's bytes.

#include "FuzzSupport.h"

#include "MessageBox.h"
#include "OpenDialog.h"
#include "SpinEdit.h"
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
    shot.Caption = Form1->Label2->text();
    shot.Funds = Form1->CSpinEdit1->Text();
    shot.Shares = Form1->CSpinEdit2->Text();
    for (int row = 0; row < Form1->ListView1->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = Form1->ListView1->topLevelItem(row);
        QStringList texts;
        for (int column = 0; column < item->columnCount(); ++column)
            texts << item->text(column);
        shot.Rows.push_back(texts);
    }
    Append(shot.Areas, Header, HeaderRegion.Size);
    Append(shot.Areas, Stocks, StocksRegion.Size);
    Append(shot.Areas, Holdings, HoldingsRegion.Size);
    Append(shot.Areas, LoanRates, LoanRatesRegion.Size);
    Append(shot.Areas, Loans, LoansRegion.Size);
    std::memcpy(shot.Totals, &Totals, sizeof Totals);
    return shot;
}

bool Holds(const void* area, const std::uint8_t* file, TRegion region) {
    return std::memcmp(area, file + region.Offset, region.Size) == 0;
}

QString Clamped(const TCSpinEdit* field, std::int64_t value) {
    return QString::number(std::clamp<std::int64_t>(value, field->MinValue(), field->MaxValue()));
}

void CheckAccepted(const std::uint8_t* data, const TSnapshot& before) {
    FUZZ_CHECK(Boxes.empty());
    FUZZ_CHECK(SaveSelected());
    FUZZ_CHECK(Holds(Header, data, HeaderRegion));
    FUZZ_CHECK(Holds(Stocks, data, StocksRegion));
    FUZZ_CHECK(Holds(Holdings, data, HoldingsRegion));
    FUZZ_CHECK(Holds(LoanRates, data, LoanRatesRegion));
    FUZZ_CHECK(Holds(Loans, data, LoansRegion));
    FUZZ_CHECK(Holds(&Totals.Funds, data, FundsRegion));
    FUZZ_CHECK(Holds(&Totals.DebtTotal, data, DebtTotalRegion));
    // A load does not read the stock value; it is only ever computed and written.
    FUZZ_CHECK(std::memcmp(&Totals.StockValue, before.Totals + offsetof(TTotals, StockValue),
                           sizeof Totals.StockValue) == 0);

    FUZZ_CHECK(Form1->CSpinEdit1->Text() == Clamped(Form1->CSpinEdit1, Totals.Funds.get()));
    const int stock = Form1->ComboBox1->currentIndex();
    if (stock >= 0 && stock < StockCount)
        FUZZ_CHECK(Form1->CSpinEdit2->Text() == Clamped(Form1->CSpinEdit2, Holdings[stock].get()));

    int row = 0;
    for (int slot = 0; slot < LoanCount; ++slot) {
        if (Loans[slot].Amount.get() < 1)
            continue;
        FUZZ_CHECK(row < Form1->ListView1->topLevelItemCount());
        const QTreeWidgetItem* item = Form1->ListView1->topLevelItem(row++);
        FUZZ_CHECK(item->text(0) == QString::number(slot));
        FUZZ_CHECK(item->text(3) == QString::fromStdString(FormatAmount(Loans[slot].Amount.get())));
    }
    FUZZ_CHECK(row == Form1->ListView1->topLevelItemCount());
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
    Form1->show();
    QApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteWholeFile(SavePathName, data, size);
    Boxes.clear();
    const TSnapshot before = Take();

    TOpenDialog::SetNextFileName(QString::fromStdString(SavePathName));
    Form1->Button1Click();
    // Lets the window lay out and paint what it now shows.
    QApplication::processEvents();

    if (size < static_cast<std::size_t>(MinimumFileSize)) {
        FUZZ_CHECK(Boxes.size() == 1 && Boxes.front().Style == (MB_OK | MB_ICONERROR));
        FUZZ_CHECK(!SaveSelected());
        FUZZ_CHECK(Take() == before);
    } else {
        CheckAccepted(data, before);
    }
    return 0;
}
