// Unit1: the window, its start-up and its handlers.

#include "Unit1.h"

#include "Controls.h"
#include "Cp932.h"
#include "Fonts.h"
#include "MainIcon.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "Registry.h"
#include "SpinEdit.h"
#include "Texts.h"
#include "WinePaths.h"
#include "WinePrefixes.h"

#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QShortcut>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace savedata;

TForm1* Form1 = nullptr;

namespace {

constexpr char GameCommandKey[] = "Software\\CLASSES\\KAZAMIDORI\\shell\\open\\command";

// The game's saves live in USR beside its program: the registered command ends in the program's
// 7-byte file name (a three-letter name and ".EXE"), which is cut off and replaced.
QString StartingFolder() {
    // Read and mapped through one prefix: the one that registers the game.
    ChooseWinePrefix(GameCommandKey);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameCommandKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return {};
    std::array<BYTE, 260> buffer{};
    DWORD size = buffer.size();
    std::string text;
    if (RegQueryValueExA(key, nullptr, nullptr, nullptr, buffer.data(), &size) == ERROR_SUCCESS) {
        const auto* bytes = reinterpret_cast<const char*>(buffer.data());
        text.assign(bytes, strnlen(bytes, std::min<std::size_t>(size, buffer.size())));
    }
    if (text.size() >= 7)
        text.resize(text.size() - 7);
    text += "USR";
    RegCloseKey(key);
    return MapWindowsPath(text);
}

void Say(const char* text, unsigned style) {
    MessageBoxA(nullptr, text, Texts::Title, style);
}
bool Ask(const char* text) {
    return MessageBoxA(nullptr, text, Texts::Title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
void WarnNoSave() {
    Say(Texts::NoSave, MB_OK | MB_ICONWARNING);
}

// The message that ends a command: done, or the write that failed.
void Report(bool written, const char* done) {
    if (written)
        Say(done, MB_OK | MB_ICONINFORMATION);
    else
        Say(Texts::WriteFailed, MB_OK | MB_ICONERROR);
}

// Closes the file and tells whether the writes and the close all succeeded.
bool Finish(TSaveFile& file, bool written) {
    return file.Close() && written;
}

// A confirmation does not block the window, so by the time it is answered the window may have
// closed (the areas are gone) or the user may have chosen a save that failed to load.
bool StillSelectedAfterWait() {
    if (Header == nullptr)
        return false;
    if (!SaveSelected()) {
        WarnNoSave();
        return false;
    }
    return true;
}

// How the funds and the share command begin: the no-save guard, the question, and the open.
std::optional<TSaveFile> ConfirmAndOpen(const char* question) {
    if (!SaveSelected()) {
        WarnNoSave();
        return std::nullopt;
    }
    if (!Ask(question) || !StillSelectedAfterWait())
        return std::nullopt;
    return OpenSaveFile();
}

QString HeaderText(const TSaveHeader& header) {
    char buffer[260];
    std::snprintf(buffer, sizeof buffer, "%03d年%02d月%02d日：", header.Year.get(),
                  header.Month.get(), header.Day.get());
    const std::size_t nameSize = strnlen(header.Name.data(), header.Name.size());
    return QString::fromUtf8(buffer) + DecodeCp932(header.Name.data(), nameSize);
}

std::int16_t LowHalf(int value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

} // namespace

TForm1::TForm1(QObject* owner) : QWidget(nullptr) {
    Q_UNUSED(owner);
    InstallFontSubstitutes();
    {
        // The labels measure their captions inside setupUi: the fonts must be settled by then.
        const TFormFonts fonts(12);
        setupUi(this);
    }
    setWindowIcon(MainIcon());

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(441, 297);

    QHeaderView* header = ListView1->header();
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    const int widths[] = {0, 97, 53, 111};
    for (int column = 0; column < 4; ++column)
        ListView1->setColumnWidth(column, widths[column]);

    // Alt+F4 closes the window also where no window manager does it for us.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    OpenDialog1->SetInitialDir(StartingFolder());

    if (!AllocWorkAreas()) {
        Say(Texts::AllocFailed, MB_OK | MB_ICONERROR);
        FreeWorkAreas();
        std::exit(1);
    }

    // From code, so ChangeKabu does not run.
    ComboBox1->setCurrentIndex(0);
    // The window opens with the focus on the first control of the tab order.
    Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Centred)
        return;
    Centred = true;
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Closed)
        return;
    Closed = true;
    emit OnClose();
    // The boxes have no owner, so nothing else ends them: a question left waiting answers Cancel
    // and its command stops before it reaches the released areas.
    CloseAllMessageBoxes();
}

void TForm1::CloseApp() {
    FreeWorkAreas();
}

void TForm1::Button2Click() {
    close();
}

void TForm1::Button1Click() {
    if (!OpenDialog1->Execute())
        return;
    const QString path = OpenDialog1->FileName();
    if (path.isEmpty())
        return;
    SavePath = QFile::encodeName(path).toStdString();
    setWindowTitle(QString::fromUtf8(Texts::CaptionPrefix) + ExtractFileName(path));
    LoadSaveData();
}

void TForm1::LoadSaveData() {
    switch (ReadSaveBlocks()) {
    case TLoadResult::OpenFailed:
        return;
    case TLoadResult::ReadFailed:
        Say(Texts::ReadFailed, MB_OK | MB_ICONERROR);
        return;
    case TLoadResult::Loaded:
        break;
    }
    Label2->SetCaption(HeaderText(*Header));
    CSpinEdit1->SetValue(Totals.Funds.get());
    ShowShareCount();
    FillLoanList();
}

void TForm1::ShowShareCount() {
    const int index = ComboBox1->currentIndex();
    // Text typed into the selector that names no stock: the field keeps what it shows.
    if (index < 0)
        return;
    if (index >= AllStocksIndex)
        CSpinEdit2->SetValue(SharesPreset);
    else
        CSpinEdit2->SetValue(Holdings[index].get());
}

void TForm1::FillLoanList() {
    ++LoanListGeneration;
    ListView1->clear();
    char buffer[260];
    for (int slot = 0; slot < LoanCount; ++slot) {
        const TLoanEntry& loan = Loans[slot];
        if (loan.Amount.get() < 1)
            continue;
        auto* row = new QTreeWidgetItem(ListView1);
        row->setText(0, QString::number(slot));
        std::snprintf(buffer, sizeof buffer, "%03d年%02d月%02d日", loan.DueYear.get(),
                      loan.DueMonth.get(), loan.DueDay.get());
        row->setText(1, QString::fromUtf8(buffer));
        std::snprintf(buffer, sizeof buffer, "% 3d", LoanRates[slot].get());
        row->setText(2, QString::fromUtf8(buffer));
        row->setText(3, QString::fromStdString(FormatAmount(loan.Amount.get())));
        for (int column = 1; column < 4; ++column)
            row->setTextAlignment(column, Qt::AlignCenter);
    }
}

void TForm1::Button3Click() {
    if (!SaveSelected())
        return;
    CSpinEdit1->SetValue(FundsPreset);
}

void TForm1::Button5Click() {
    if (!SaveSelected())
        return;
    CSpinEdit2->SetValue(SharesPreset);
}

void TForm1::ChangeKabu() {
    if (!SaveSelected())
        return;
    ShowShareCount();
}

void TForm1::Button4Click() {
    auto file = ConfirmAndOpen(Texts::FundsAsk);
    if (!file)
        return;
    Totals.Funds.set(CSpinEdit1->Value());
    Report(Finish(*file, WriteFunds(*file)), Texts::FundsDone);
}

void TForm1::Button6Click() {
    auto file = ConfirmAndOpen(Texts::SharesAsk);
    if (!file)
        return;
    const int index = ComboBox1->currentIndex();
    if (index < 0) {
        file->Close();
        Say(Texts::NoStock, MB_OK | MB_ICONWARNING);
        return;
    }
    const std::int16_t count = LowHalf(CSpinEdit2->Value());
    if (index >= AllStocksIndex) {
        for (int i = 0; i < StockCount; ++i)
            Holdings[i].set(count);
    } else {
        Holdings[index].set(count);
    }
    Totals.StockValue.set(StockValueOf(Stocks, Holdings));
    Report(Finish(*file, WriteShares(*file)), Texts::SharesDone);
}

void TForm1::Button7Click() {
    if (!SaveSelected()) {
        WarnNoSave();
        return;
    }
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.size() < 1) {
        Say(Texts::NoLoan, MB_OK | MB_ICONWARNING);
        return;
    }
    bool isNumber = false;
    const int slot = selected.first()->text(0).toInt(&isNumber);
    if (!isNumber || slot < 0 || slot >= LoanCount)
        return;
    const unsigned generation = LoanListGeneration;
    if (!Ask(Texts::LoanAsk))
        return;
    // The list was rebuilt while the question waited: the slot may name another loan now.
    if (Header != nullptr && generation != LoanListGeneration)
        return;
    if (!StillSelectedAfterWait())
        return;
    auto file = OpenSaveFile();
    if (!file)
        return;
    CloseUpLoans(Loans, LoanRates, slot);
    Totals.DebtTotal.set(DebtTotalOf(Loans));
    const bool written = Finish(*file, WriteLoans(*file));
    FillLoanList();
    Report(written, Texts::LoanDone);
}

std::string FormatAmount(std::int32_t v) {
    char buffer[260];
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

QString ExtractFileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}
