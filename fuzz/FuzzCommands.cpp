// A sequence of commands in the real window, chosen by the bytes: the funds, share and loan
// commands, undo, the answers to their questions, failing system calls, and the game writing the
// save behind the editor's back. After every step the file must be exactly what a model of its
// own says it holds, and the boxes, the work areas and the undo button must agree with it. The
// model is written from the file layout alone: offsets and sizes below, not the editor's code.

#include "FuzzSupport.h"

#include "MessageBox.h"
#include "OpenDialog.h"
#include "QtForm.h"
#include "SaveFile.h"
#include "Unit1.h"

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using savedata::TIoResult;
using savedata::TIoStatus;

// The layout, as the format's table gives it.
constexpr std::size_t SaveSize = 6272;
constexpr std::size_t HeaderAt = 6, HeaderSize = 54;
constexpr std::size_t PricesAt = 3752, PriceStride = 26, StocksSize = 936;
constexpr std::size_t HoldingsAt = 4688, HoldingsSize = 72;
constexpr std::size_t RatesAt = 4778, RatesSize = 10;
constexpr std::size_t FundsAt = 5044;
constexpr std::size_t StockValueAt = 5068;
constexpr std::size_t DebtAt = 6188;
constexpr std::size_t LoansAt = 6232, LoansSize = 40;

const char* const AskFunds = "資金調達を実行します。";
const char* const AskShares = "株式購入を実行します。";
const char* const AskLoans = "借金免除を実行します。";
const char* const AskUndo = "直前の変更を元に戻します。";
const char* const DoneFunds = "資金調達を実行しました。";
const char* const DoneShares = "株式購入を実行しました。";
const char* const DoneLoans = "借金免除を実行しました。";
const char* const DoneUndo = "変更を元に戻しました。";
const char* const NoSave = "セーブデータが選択されていません。";
const char* const NoLoan = "借金が選択されていません。";
const char* const ReadFailed = "セーブデータの読み込みに失敗しました。";
const char* const WriteFailed = "ファイルの書き込みに失敗しました。";
const char* const WriteFailedPartly =
    "ファイルの書き込みに失敗しました。ファイルが一部だけ変更されている可能性があります。";
const char* const CloseFailed = "変更は書き込みましたが、ファイルを閉じることができませんでした。";
const char* const Changed =
    "セーブデータが読み込み後に他のプログラムによって変更されていました。読み込み直しました。";

struct TBox {
    std::string Text;
    unsigned Style;
    bool operator==(const TBox&) const = default;
};

std::string SaveName;
std::vector<TBox> Boxes;
int Answer = IDOK;

// The bytes of the input, read from the front; zeros once they are used up.
struct TInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    bool Empty() const { return At >= Size; }
    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    std::uint32_t Word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | Byte();
        return w;
    }
};

// One write of a command: where, and the bytes.
struct TWrite {
    std::size_t At;
    TBytes Bytes;
};
struct TDone {
    std::vector<TWrite> Wrote;    // what the command wrote
    std::vector<TWrite> Replaced; // what the file held there before
};

// What the file holds, and what the editor should believe it holds.
struct TModel {
    TBytes File;
    TBytes Seen; // the editor's copy of the first SaveSize bytes
    bool Selected = false;
    std::vector<TDone> History;

    bool Holds(std::size_t at, std::size_t size) const {
        return std::memcmp(File.data() + at, Seen.data() + at, size) == 0;
    }
    // Every region the editor holds still as it saw it; the bytes between them may differ.
    bool HoldsAll() const {
        return File.size() >= SaveSize && Holds(HeaderAt, HeaderSize) &&
               Holds(PricesAt, StocksSize) && Holds(HoldingsAt, HoldingsSize) &&
               Holds(RatesAt, RatesSize) && Holds(FundsAt, 4) && Holds(StockValueAt, 4) &&
               Holds(DebtAt, 4) && Holds(LoansAt, LoansSize);
    }
    void Reload(std::vector<TBox>& boxes) {
        History.clear();
        Selected = File.size() >= SaveSize;
        if (Selected)
            Seen.assign(File.begin(), File.begin() + SaveSize);
        else
            boxes.push_back({ReadFailed, 16});
    }
    std::vector<int> LoanSlots() const {
        std::vector<int> taken;
        for (int k = 0; k < 5; ++k)
            if (I32(Seen, LoansAt + 8 * k) >= 1)
                taken.push_back(k);
        return taken;
    }
};

// Faults on the save's calls for one step.
// HalfThenFails: the first write moves half of its bytes, every write after it fails.
enum class TFault {
    None,
    Interrupted,
    WriteOnce,
    WritesFromThenOn,
    FlushOnce,
    Close,
    HalfThenFails
};
TFault Fault = TFault::None;
int FaultAt = 0;
int Writes = 0;
int Flushes = 0;
bool Flip = false;

TIoResult FaultyRead(int fd, void* b, std::size_t n, std::int64_t o) {
    if (Fault == TFault::Interrupted && (Flip = !Flip))
        return {TIoStatus::Interrupted, 0};
    return savedata::SystemFileCalls().ReadAt(fd, b, n, o);
}
TIoResult FaultyWrite(int fd, const void* b, std::size_t n, std::int64_t o) {
    ++Writes;
    if (Fault == TFault::Interrupted) {
        if ((Flip = !Flip))
            return {TIoStatus::Interrupted, 0};
        n = (n + 1) / 2;
    }
    if (Fault == TFault::HalfThenFails && Writes == 1)
        n = (n + 1) / 2;
    else if ((Fault == TFault::WriteOnce && Writes == FaultAt) ||
             (Fault == TFault::WritesFromThenOn && Writes >= FaultAt) ||
             Fault == TFault::HalfThenFails)
        return {TIoStatus::Failed, 0};
    return savedata::SystemFileCalls().WriteAt(fd, b, n, o);
}
TIoStatus FaultyFlush(int fd) {
    ++Flushes;
    if (Fault == TFault::Interrupted && (Flip = !Flip))
        return TIoStatus::Interrupted;
    if (Fault == TFault::FlushOnce && Flushes == 1)
        return TIoStatus::Failed;
    return savedata::SystemFileCalls().Flush(fd);
}
TIoStatus FaultyClose(int fd) {
    const TIoStatus status = savedata::SystemFileCalls().Close(fd);
    return Fault == TFault::Close ? TIoStatus::Failed : status;
}

void ChooseFault(TInput& in) {
    const std::uint8_t b = in.Byte();
    Fault = static_cast<TFault>(b % 8 < 7 ? b % 8 : 0);
    FaultAt = 1 + (b >> 3) % 3;
    Writes = Flushes = 0;
}

// What a writing command does to the model once it has been asked and answered OK. It reads the
// save once and writes all its blocks in one call, from the first block's start to the last
// one's end, carrying the bytes between them as the file holds them.
void Commit(TModel& m, std::vector<TWrite> writes, const char* done, std::vector<TBox>& boxes,
            bool undo) {
    if (!m.HoldsAll()) {
        boxes.push_back({Changed, 16});
        m.Reload(boxes);
        return;
    }
    TDone entry{writes, {}};
    std::size_t first = SaveSize, last = 0;
    for (const TWrite& w : writes) {
        entry.Replaced.push_back(
            {w.At, TBytes(m.File.begin() + w.At, m.File.begin() + w.At + w.Bytes.size())});
        first = std::min(first, w.At);
        last = std::max(last, w.At + w.Bytes.size());
    }
    TBytes changed = m.File;
    for (const TWrite& w : writes)
        std::copy(w.Bytes.begin(), w.Bytes.end(), changed.begin() + w.At);

    if (Fault == TFault::HalfThenFails) {
        // Nothing can put the old bytes back: the first half of the span stays new. The editor
        // looks, and only where that half happens to equal the old bytes is nothing changed.
        const TBytes before = m.File;
        std::copy_n(changed.begin() + first, (last - first + 1) / 2, m.File.begin() + first);
        boxes.push_back({m.File == before ? WriteFailed : WriteFailedPartly, 16});
        return;
    }
    // Only the first write call can meet the change; when every write fails from it on, the
    // editor finds the old bytes still there.
    const bool writeHit =
        (Fault == TFault::WriteOnce || Fault == TFault::WritesFromThenOn) && FaultAt == 1;
    if (writeHit || Fault == TFault::FlushOnce) {
        boxes.push_back({WriteFailed, 16});
        return;
    }
    m.File = changed;
    for (const TWrite& w : writes)
        std::copy(w.Bytes.begin(), w.Bytes.end(), m.Seen.begin() + w.At);
    if (undo)
        m.History.pop_back();
    else
        m.History.push_back(std::move(entry));
    boxes.push_back(Fault == TFault::Close ? TBox{CloseFailed, 48} : TBox{done, 64});
}

TBytes Le32(std::uint32_t v) {
    TBytes b(4);
    Put32(b, 0, v);
    return b;
}

// Runs one handler with the step's answer and faults, and compares everything afterwards.
void Step(const std::vector<TBox>& expected, void (TForm1::*handler)()) {
    Boxes.clear();
    savedata::TFileCalls& calls = savedata::FileCalls();
    calls = savedata::SystemFileCalls();
    calls.ReadAt = FaultyRead;
    calls.WriteAt = FaultyWrite;
    calls.Flush = FaultyFlush;
    calls.Close = FaultyClose;
    (Form1->*handler)();
    calls = savedata::SystemFileCalls();
    Fault = TFault::None;
    QApplication::processEvents();
    FUZZ_CHECK(Boxes == expected);
}

void CheckAgrees(const TModel& m) {
    std::string file;
    {
        FILE* f = std::fopen(SaveName.c_str(), "rb");
        FUZZ_CHECK(f != nullptr);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            file.append(buffer, n);
        std::fclose(f);
    }
    FUZZ_CHECK(file.size() == m.File.size());
    FUZZ_CHECK(std::memcmp(file.data(), m.File.data(), file.size()) == 0);
    FUZZ_CHECK(SaveSelected() == m.Selected);
    FUZZ_CHECK(qt::Widget(*Form1->Button8)->isEnabled() == !m.History.empty());
    if (!m.Selected)
        return;
    FUZZ_CHECK(std::memcmp(Header, m.Seen.data() + HeaderAt, HeaderSize) == 0);
    FUZZ_CHECK(std::memcmp(Stocks, m.Seen.data() + PricesAt, StocksSize) == 0);
    FUZZ_CHECK(std::memcmp(Holdings, m.Seen.data() + HoldingsAt, HoldingsSize) == 0);
    FUZZ_CHECK(std::memcmp(LoanRates, m.Seen.data() + RatesAt, RatesSize) == 0);
    FUZZ_CHECK(std::memcmp(Loans, m.Seen.data() + LoansAt, LoansSize) == 0);
    FUZZ_CHECK(Totals.Funds.get() == I32(m.Seen, FundsAt));
    FUZZ_CHECK(Totals.StockValue.get() == I32(m.Seen, StockValueAt));
    FUZZ_CHECK(Totals.DebtTotal.get() == I32(m.Seen, DebtAt));
    const std::vector<int> taken = m.LoanSlots();
    FUZZ_CHECK(qt::Widget(*Form1->ListView1)->topLevelItemCount() ==
               static_cast<int>(taken.size()));
    for (std::size_t r = 0; r < taken.size(); ++r)
        FUZZ_CHECK(qt::Widget(*Form1->ListView1)->topLevelItem(static_cast<int>(r))->text(0) ==
                   QString::number(taken[r]));
}

void Funds(TModel& m, TInput& in) {
    const std::int32_t value = static_cast<std::int32_t>(in.Word() & 0x7FFFFFFF);
    Answer = in.Byte() % 4 == 0 ? IDCANCEL : IDOK;
    ChooseFault(in);
    qt::Widget(*Form1->CSpinEdit1)->SetValue(value);
    std::vector<TBox> boxes;
    if (!m.Selected) {
        boxes.push_back({NoSave, 48});
    } else {
        boxes.push_back({AskFunds, 33});
        if (Answer == IDOK)
            Commit(m, {{FundsAt, Le32(static_cast<std::uint32_t>(value))}}, DoneFunds, boxes,
                   false);
    }
    Step(boxes, &TForm1::Button4Click);
}

void Shares(TModel& m, TInput& in) {
    const int stock = in.Byte() % 37;
    const int count = static_cast<int>(in.Word() % 32768);
    Answer = in.Byte() % 4 == 0 ? IDCANCEL : IDOK;
    ChooseFault(in);
    qt::Widget(*Form1->ComboBox1)->setCurrentIndex(stock);
    qt::Widget(*Form1->CSpinEdit2)->SetValue(count);
    std::vector<TBox> boxes;
    if (!m.Selected) {
        boxes.push_back({NoSave, 48});
    } else {
        boxes.push_back({AskShares, 33});
        if (Answer == IDOK) {
            TBytes held(m.Seen.begin() + HoldingsAt, m.Seen.begin() + HoldingsAt + HoldingsSize);
            for (int i = 0; i < 36; ++i)
                if (stock == 36 || i == stock)
                    Put16(held, 2 * i, count);
            std::uint32_t value = 0;
            for (int i = 0; i < 36; ++i)
                value += static_cast<std::uint32_t>(I16(held, 2 * i) *
                                                    I16(m.Seen, PricesAt + PriceStride * i));
            Commit(m, {{HoldingsAt, held}, {StockValueAt, Le32(value)}}, DoneShares, boxes, false);
        }
    }
    Step(boxes, &TForm1::Button6Click);
}

void RemoveLoan(TModel& m, TInput& in) {
    const std::uint8_t pick = in.Byte();
    Answer = in.Byte() % 4 == 0 ? IDCANCEL : IDOK;
    ChooseFault(in);
    qt::Widget(*Form1->ListView1)->clearSelection();
    const int rows = qt::Widget(*Form1->ListView1)->topLevelItemCount();
    const bool select = rows > 0 && pick % 8 != 0;
    if (select)
        qt::Widget(*Form1->ListView1)->topLevelItem(pick % rows)->setSelected(true);
    std::vector<TBox> boxes;
    if (!m.Selected) {
        boxes.push_back({NoSave, 48});
    } else if (!select) {
        boxes.push_back({NoLoan, 48});
    } else {
        boxes.push_back({AskLoans, 33});
        if (Answer == IDOK) {
            const int slot = m.LoanSlots().at(pick % rows);
            TBytes loans(m.Seen.begin() + LoansAt, m.Seen.begin() + LoansAt + LoansSize);
            TBytes rates(m.Seen.begin() + RatesAt, m.Seen.begin() + RatesAt + RatesSize);
            for (int k = slot; k < 4; ++k) {
                std::copy_n(loans.begin() + 8 * (k + 1), 8, loans.begin() + 8 * k);
                std::copy_n(rates.begin() + 2 * (k + 1), 2, rates.begin() + 2 * k);
            }
            std::fill_n(loans.begin() + 32, 8, 0);
            std::fill_n(rates.begin() + 8, 2, 0);
            std::uint32_t debt = 0;
            for (int k = 0; k < 5; ++k)
                debt += static_cast<std::uint32_t>(I32(loans, 8 * k));
            Commit(m, {{LoansAt, loans}, {RatesAt, rates}, {DebtAt, Le32(debt)}}, DoneLoans, boxes,
                   false);
        }
    }
    Step(boxes, &TForm1::Button7Click);
}

void Undo(TModel& m, TInput& in) {
    Answer = in.Byte() % 4 == 0 ? IDCANCEL : IDOK;
    ChooseFault(in);
    std::vector<TBox> boxes;
    if (!m.Selected) {
        boxes.push_back({NoSave, 48});
    } else if (!m.History.empty()) {
        boxes.push_back({AskUndo, 33});
        if (Answer == IDOK) {
            Commit(m, m.History.back().Replaced, DoneUndo, boxes, true);
        }
    }
    Step(boxes, &TForm1::Button8Click);
}

// The game writes the save meanwhile: a few bytes somewhere, a shorter file, or a whole new save.
void Behind(TModel& m, TInput& in) {
    static const std::size_t places[] = {HoldingsAt,   PricesAt, LoansAt, RatesAt, FundsAt,
                                         StockValueAt, DebtAt,   100,     6};
    const std::uint8_t how = in.Byte();
    const std::uint8_t where = in.Byte();
    if (how % 8 == 0) {
        m.File.resize(SaveSize - 1 - where % 200);
    } else if (how % 8 == 1) {
        m.File.assign(SaveSize + where, static_cast<std::uint8_t>(how));
        for (int k = 0; k < 5; ++k)
            m.File[LoansAt + 8 * k + 3] = 0;
    } else if (m.File.size() >= SaveSize) {
        const std::size_t at = places[where % 9] + 2 * ((where >> 4) % 4);
        m.File[at] = in.Byte();
        m.File[at + 1] = in.Byte();
    }
    WriteWholeFile(SaveName, m.File.data(), m.File.size());
}

void ChooseAgain(TModel& m) {
    std::vector<TBox> boxes;
    m.Reload(boxes);
    TOpenDialog::SetNextFileName(SaveName);
    Step(boxes, &TForm1::Button1Click);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication();
    ::setenv("WINEPREFIX", MakeScratchFolder("kz3fuzz-prefix").c_str(), 1);
    // The copies before writes, in a folder of the run's own.
    ::setenv("XDG_DATA_HOME", MakeScratchFolder("kz3fuzz-data").c_str(), 1);
    SaveName = MakeScratchFolder("kz3fuzz-commands") + "/AV1.DAT";
    SetMessageBoxHook([](const TMessageBoxCall& call) {
        Boxes.push_back({call.Text, call.Style});
        return call.Style == (MB_OKCANCEL | MB_ICONQUESTION) ? Answer : IDOK;
    });
    Form1 = new TForm1();
    qt::Widget(*Form1)->show();
    QApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in{data, size};
    // A save of random bytes from the first two, with every loan slot taken.
    TModel m;
    std::uint32_t seed = 0x9E3779B9u ^ (std::uint32_t{in.Byte()} << 8 | in.Byte());
    m.File.resize(SaveSize + 64);
    for (std::uint8_t& b : m.File) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    for (int k = 0; k < 5; ++k)
        m.File[LoansAt + 8 * k + 3] &= 0x3F;
    WriteWholeFile(SaveName, m.File.data(), m.File.size());
    ChooseAgain(m);
    CheckAgrees(m);

    for (int step = 0; step < 24 && !in.Empty(); ++step) {
        switch (in.Byte() % 8) {
        case 0:
        case 1:
            Funds(m, in);
            break;
        case 2:
            Shares(m, in);
            break;
        case 3:
            RemoveLoan(m, in);
            break;
        case 4:
        case 5:
            Undo(m, in);
            break;
        case 6:
            Behind(m, in);
            break;
        case 7:
            ChooseAgain(m);
            break;
        }
        CheckAgrees(m);
    }
    return 0;
}
