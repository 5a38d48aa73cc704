#pragma once
// What the window tests of the commands share on every system: the file layout written out, the
// texts, the standard save, and the three writing commands as a table, driven as a player does.

#include "MessageBox.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace commands_test {

using namespace savedata;

// Where the file keeps what the commands touch; written out here so a wrong offset in the code
// cannot hide behind the same constant in the test.
inline constexpr std::size_t PricesAt = 3752;
inline constexpr std::size_t PriceStride = 26;
inline constexpr std::size_t HoldingsAt = 4688;
inline constexpr std::size_t RatesAt = 4778;
inline constexpr std::size_t FundsAt = 5044;
inline constexpr std::size_t StockValueAt = 5068;
inline constexpr std::size_t DebtAt = 6188;
inline constexpr std::size_t LoansAt = 6232;

inline const std::vector<TRange> FundsSet{{5044, 5048}};
inline const std::vector<TRange> SharesSet{{4688, 4760}, {5068, 5072}};
inline const std::vector<TRange> LoansSet{{6232, 6272}, {4778, 4788}, {6188, 6192}};
// The one write of each command: from its first block's start to its last block's end.
inline constexpr TRange FundsSpan{5044, 5048};
inline constexpr TRange SharesSpan{4688, 5072};
inline constexpr TRange LoansSpan{4778, 6272};
// What a command reads before it writes: everything from the header to the end of the loans.
inline constexpr TRange ReadSpan{6, 6272};

inline const char* const Title = "カザミドリ３ Editor";
inline const char* const NoSave = "セーブデータが選択されていません。";
inline const char* const NoLoan = "借金が選択されていません。";
inline const char* const NoStock = "銘柄が選択されていません。";
inline const char* const OpenFailed = "ファイルのオープンに失敗しました。";
inline const char* const ReadFailed = "セーブデータの読み込みに失敗しました。";
inline const char* const WriteFailed = "ファイルの書き込みに失敗しました。";
inline const char* const FundsAsk = "資金調達を実行します。";
inline const char* const FundsDone = "資金調達を実行しました。";
inline const char* const SharesAsk = "株式購入を実行します。";
inline const char* const SharesDone = "株式購入を実行しました。";
inline const char* const LoanAsk = "借金免除を実行します。";
inline const char* const LoanDone = "借金免除を実行しました。";
inline const char* const WriteFailedPartly =
    "ファイルの書き込みに失敗しました。ファイルが一部だけ変更されている可能性があります。";
inline const char* const CloseFailed =
    "変更は書き込みましたが、ファイルを閉じることができませんでした。";
inline const char* const ChangedOutside =
    "セーブデータが読み込み後に他のプログラムによって変更されていました。読み込み直しました。";
inline const char* const CheckReadFailed =
    "書き込む前のセーブデータの読み込みに失敗しました。何も書き込んでいません。";
inline const char* const SaveBusy = "他のプログラムがセーブデータに書き込み中のため、"
                                    "ロックできませんでした。何も書き込んでいません。";
inline const char* const SaveLockFailed = "システムがロックを拒んだため（セーブデータのある場所がロ"
                                          "ックに対応していない可能性があります）、"
                                          "ロックできませんでした。何も書き込んでいません。";
inline const char* const GameRunning =
    "カザミドリ３が起動中です。ゲームがセーブすると、この変更は上書きされます。";
inline const char* const LoanListChanged =
    "借金の一覧が変わったため、借金免除は実行しませんでした。";
inline const char* const HistoryChanged = "元に戻す変更が変わったため、元に戻しませんでした。";
inline const char* const UndoAsk = "直前の変更を元に戻します。";
inline const char* const UndoDone = "変更を元に戻しました。";
inline const char* const AllStocks = "[全銘柄]";

struct TBox {
    std::string Text;
    unsigned Style;
    bool operator==(const TBox&) const = default;
};
inline void PrintTo(const TBox& box, std::ostream* out) {
    *out << box.Text << " (" << box.Style << ")";
}
using TBoxes = std::vector<TBox>;

// The boxes as they were shown, each under the editor's title.
inline TBoxes ShownIn(const std::vector<TMessageBoxCall>& calls) {
    TBoxes boxes;
    for (const auto& call : calls) {
        EXPECT_EQ(call.Title, std::string(Title));
        boxes.push_back({call.Text, call.Style});
    }
    return boxes;
}

// Puts the process-wide save state back to how a fresh process has it.
inline void ResetSaveState() {
    FreeWorkAreas();
    SavePath.clear();
    Totals = TTotals{};
}

// What the commands may change in memory, for "nothing changed" checks.
struct TMemory {
    TBytes HoldingBytes, RateBytes, LoanBytes;
    std::int32_t Funds, StockValue, DebtTotal;
    bool operator==(const TMemory&) const = default;
};
inline TMemory InMemory() {
    return {Slice(Holdings, 72), Slice(LoanRates, 10),    Slice(Loans, 40),
            Totals.Funds.get(),  Totals.StockValue.get(), Totals.DebtTotal.get()};
}

// The work areas hold what `file` holds in the write sets.
inline void ExpectMemoryHolds(const TBytes& file) {
    EXPECT_EQ(Slice(Holdings, 72), Slice(file, HoldingsAt, 72)) << "holdings";
    EXPECT_EQ(Slice(LoanRates, 10), Slice(file, RatesAt, 10)) << "loan rates";
    EXPECT_EQ(Slice(Loans, 40), Slice(file, LoansAt, 40)) << "loans";
    EXPECT_EQ(Totals.Funds.get(), GetI32(file, FundsAt)) << "funds";
    EXPECT_EQ(Totals.DebtTotal.get(), GetI32(file, DebtAt)) << "debt total";
    EXPECT_EQ(Totals.StockValue.get(), GetI32(file, StockValueAt)) << "stock value";
}

inline std::int32_t StockValueIn(const TBytes& file) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 36; ++i)
        sum += static_cast<std::uint32_t>(GetI16(file, HoldingsAt + 2 * i) *
                                          GetI16(file, PricesAt + PriceStride * i));
    return static_cast<std::int32_t>(sum);
}

inline TBytes WithHolding(TBytes file, int stock, int count) {
    PutI16(file, HoldingsAt + 2 * stock, count);
    PutI32(file, StockValueAt, StockValueIn(file));
    return file;
}

// The file as a removal of `slot` leaves it.
inline TBytes WithoutLoan(TBytes file, int slot) {
    for (int k = slot; k < 4; ++k) {
        std::copy_n(file.begin() + LoansAt + 8 * (k + 1), 8, file.begin() + LoansAt + 8 * k);
        std::copy_n(file.begin() + RatesAt + 2 * (k + 1), 2, file.begin() + RatesAt + 2 * k);
    }
    std::fill_n(file.begin() + LoansAt + 32, 8, 0);
    std::fill_n(file.begin() + RatesAt + 8, 2, 0);
    std::uint32_t debt = 0;
    for (int k = 0; k < 5; ++k)
        debt += static_cast<std::uint32_t>(GetI32(file, LoansAt + 8 * k));
    PutI32(file, DebtAt, static_cast<std::int32_t>(debt));
    return file;
}

// Funds 1000, stock i held i times at 100 + i, loans in slots 0 to 2, a stored debt total that
// does not match them.
inline TBytes StandardSave() {
    return TSaveBuilder()
        .Loan(0, 500, 1996, 4, 1)
        .Rate(0, 5)
        .Loan(1, 12345, 1997, 5, 2)
        .Rate(1, 7)
        .Loan(2, 99, 1998, 6, 3)
        .Rate(2, 9)
        .DebtTotal(1)
        .Bytes;
}

// Call-level faults on the save, counted from the moment they are armed.
struct TFaults {
    // ShortWrite: the n-th write moves half of its bytes and the write after it fails.
    enum TCall { None, Write, ShortWrite, Flush, Close, Read };
    static inline TCall Call = None;
    static inline int At = 0;              // the n-th call of that kind, from 1
    static inline bool FromThenOn = false; // every later call of that kind fails too
    static inline int Writes = 0, Flushes = 0, Closes = 0, Reads = 0;

    static bool Hits(TCall call, int count) {
        return Call == call && (count == At || (FromThenOn && count > At));
    }
    static TFileCalls Calls() {
        Writes = Flushes = Closes = Reads = 0;
        TFileCalls calls = SystemFileCalls();
        calls.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
            return Hits(Read, ++Reads) ? TIoResult{TIoStatus::Failed, 0}
                                       : SystemFileCalls().ReadAt(fd, b, n, o);
        };
        calls.WriteAt = [](int fd, const void* b, std::size_t n, std::int64_t o) {
            const int count = ++Writes;
            if (Call == ShortWrite && count == At)
                return SystemFileCalls().WriteAt(fd, b, (n + 1) / 2, o);
            if (Hits(Write, count) ||
                (Call == ShortWrite && (count == At + 1 || (FromThenOn && count > At))))
                return TIoResult{TIoStatus::Failed, 0};
            return SystemFileCalls().WriteAt(fd, b, n, o);
        };
        calls.Flush = [](int fd) {
            return Hits(Flush, ++Flushes) ? TIoStatus::Failed : SystemFileCalls().Flush(fd);
        };
        calls.Close = [](int fd) {
            const TIoStatus status = SystemFileCalls().Close(fd);
            return Hits(Close, ++Closes) ? TIoStatus::Failed : status;
        };
        return calls;
    }
};

// Runs `act` with the n-th call of one kind failing (from then on, too, with `fromThenOn`).
inline void RunWithFault(TFaults::TCall call, int at, bool fromThenOn,
                         const std::function<void()>& act) {
    TFaults::Call = call;
    TFaults::At = at;
    TFaults::FromThenOn = fromThenOn;
    TFileCallsGuard guard(TFaults::Calls());
    act();
}

// Another writer's lock is waited for this long while the guard stands, not the programs' 2 s.
class TLockWaitGuard {
public:
    explicit TLockWaitGuard(std::chrono::milliseconds deadline) { LockWait().Deadline = deadline; }
    ~TLockWaitGuard() { LockWait() = Saved; }
    TLockWaitGuard(const TLockWaitGuard&) = delete;
    TLockWaitGuard& operator=(const TLockWaitGuard&) = delete;

private:
    TLockWait Saved = LockWait();
};

// The three writing commands on StandardSave(), each set up to change something.
struct TCommand {
    const char* Name;
    std::function<void()> Prepare;
    std::function<TButton*()> Button;
    const char* Ask;
    const char* Done;
    std::function<TBytes(const TBytes&)> Apply;
    std::vector<TRange> Set;
    TRange Span; // what its one write covers
};

// The window is looked up when a command runs, so the table holds across a new window.
inline std::vector<TCommand> CommandsOf(const std::unique_ptr<TForm1>& window) {
    return {
        {"funds", [&window] { driver::TypeInto(*window->CSpinEdit1, "777"); },
         [&window] { return window->Button4; }, FundsAsk, FundsDone,
         [](TBytes file) {
             PutI32(file, FundsAt, 777);
             return file;
         },
         FundsSet, FundsSpan},
        {"shares",
         [&window] {
             EXPECT_TRUE(driver::Pick(*window->ComboBox1, 2));
             driver::TypeInto(*window->CSpinEdit2, "4321");
         },
         [&window] { return window->Button6; }, SharesAsk, SharesDone,
         [](const TBytes& file) { return WithHolding(file, 2, 4321); }, SharesSet, SharesSpan},
        {"loans", [&window] { EXPECT_TRUE(driver::SelectRow(*window->ListView1, "1")); },
         [&window] { return window->Button7; }, LoanAsk, LoanDone,
         [](const TBytes& file) { return WithoutLoan(file, 1); }, LoansSet, LoansSpan},
    };
}

} // namespace commands_test
