// The presets and the three writing commands, driven through the real window: what each asks,
// what it writes into the file and what it reports.

#include "CommandsFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <random>
#include <sys/stat.h>

namespace {

using namespace commands_test;

TEST_F(TCommandsTest, FundsPresetThenFundsCommandWritesOnlyTheFunds) {
    const auto path = Open(StandardSave());
    const TBytes before = ReadFile(path);
    Click(qt::Widget(*Window->Button3));
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("2100000000"));
    EXPECT_EQ(Shown(), TBoxes{});

    Click(qt::Widget(*Window->Button4));
    EXPECT_EQ(Shown(), (TBoxes{{FundsAsk, 33}, {FundsDone, 64}}));
    const TBytes after = ReadFile(path);
    EXPECT_EQ(GetI32(after, FundsAt), 2100000000);
    EXPECT_TRUE(SameOutside(before, after, FundsSet));
    EXPECT_EQ(Totals.Funds.get(), 2100000000);
}

TEST_F(TCommandsTest, TheFundsFieldsTextDecidesTheValueWritten) {
    const std::vector<std::pair<QString, std::int32_t>> cases{
        {"", 0}, {"1.5", 0}, {"2147483647", 2147483647}, {"007", 7}, {"0", 0}};
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text.toStdString());
        const auto path = Open(StandardSave());
        const TBytes before = ReadFile(path);
        TypeInto(qt::Widget(*Window->CSpinEdit1), text);
        Click(qt::Widget(*Window->Button4));
        EXPECT_EQ(Shown(), (TBoxes{{FundsAsk, 33}, {FundsDone, 64}}));
        const TBytes after = ReadFile(path);
        EXPECT_EQ(GetI32(after, FundsAt), written);
        EXPECT_TRUE(SameOutside(before, after, FundsSet));
    }
}

TEST_F(TCommandsTest, TheFieldsAreReadWhenTheConfirmationIsAnswered) {
    {
        SCOPED_TRACE("funds");
        const auto path = Open(StandardSave());
        TypeInto(qt::Widget(*Window->CSpinEdit1), "5");
        Boxes->Answer(IDOK, [&] { qt::Widget(*Window->CSpinEdit1)->SetValue(123); });
        Click(qt::Widget(*Window->Button4));
        EXPECT_EQ(GetI32(ReadFile(path), FundsAt), 123);
    }
    // The count is cut to its low 16 bits; a text that is no number counts as 0.
    const std::vector<std::pair<QString, int>> counts{
        {"65537", 1}, {"40000", 40000 - 65536}, {"-1", -1}, {"1.5", 0}, {"3", 3}};
    for (const auto& [text, count] : counts) {
        SCOPED_TRACE("shares " + text.toStdString());
        const auto path = Open(StandardSave());
        PickStock(2);
        TypeInto(qt::Widget(*Window->CSpinEdit2), "10");
        Boxes->Answer(IDOK, [&] {
            qt::Widget(*Window->ComboBox1)->setCurrentIndex(4);
            qt::Widget(*Window->CSpinEdit2)->findChild<QLineEdit*>()->setText(text);
        });
        Click(qt::Widget(*Window->Button6));
        EXPECT_EQ(Shown(), (TBoxes{{SharesAsk, 33}, {SharesDone, 64}}));
        EXPECT_EQ(ReadFile(path), WithHolding(StandardSave(), 4, count));
        EXPECT_EQ(Holdings[4].get(), count);
    }
    {
        SCOPED_TRACE("all stocks");
        const auto path = Open(StandardSave());
        Boxes->Answer(IDOK, [&] {
            qt::Widget(*Window->ComboBox1)->setCurrentIndex(36);
            qt::Widget(*Window->CSpinEdit2)->SetValue(3);
        });
        Click(qt::Widget(*Window->Button6));
        const TBytes after = ReadFile(path);
        for (std::size_t i = 0; i < 36; ++i)
            EXPECT_EQ(GetI16(after, HoldingsAt + 2 * i), 3) << "stock " << i;
    }
}

TEST_F(TCommandsTest, BuyingOneStockWritesAllCountsAndTheValueOfAll) {
    TSaveBuilder save;
    save.Holding(7, -1).Price(7, 300).Price(3, -20);
    const auto path = Open(save.Bytes);
    PickStock(3);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("3"));
    TypeInto(qt::Widget(*Window->CSpinEdit2), "1234");
    Click(qt::Widget(*Window->Button6));
    EXPECT_EQ(Shown(), (TBoxes{{SharesAsk, 33}, {SharesDone, 64}}));
    const TBytes after = ReadFile(path);
    EXPECT_EQ(after, WithHolding(save.Bytes, 3, 1234));
    EXPECT_EQ(GetI16(after, HoldingsAt + 2 * 7), -1);
    // 1234 * -20 for the one bought, plus the other 35 as held, -1 * 300 among them.
    std::int32_t expected = 1234 * -20 - 300;
    for (int i = 0; i < 36; ++i)
        if (i != 3 && i != 7)
            expected += i * (100 + i);
    EXPECT_EQ(GetI32(after, StockValueAt), expected);
    ExpectMemoryHolds(after);
}

TEST_F(TCommandsTest, BuyingAllStocksSetsEveryCountAndTheValueWraps) {
    TSaveBuilder save;
    std::int64_t prices = 0;
    for (int i = 0; i < 36; ++i) {
        save.Price(i, 30000 + 10 * i);
        prices += 30000 + 10 * i;
    }
    const auto path = Open(save.Bytes);
    PickStock(36);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("9999"));
    TypeInto(qt::Widget(*Window->CSpinEdit2), "12");
    Click(qt::Widget(*Window->Button5));
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("9999"));
    Click(qt::Widget(*Window->Button6));
    EXPECT_EQ(Shown(), (TBoxes{{SharesAsk, 33}, {SharesDone, 64}}));

    const TBytes after = ReadFile(path);
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(GetI16(after, HoldingsAt + 2 * i), 9999) << "stock " << i;
    ASSERT_GT(9999 * prices, std::int64_t{1} << 32);
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(9999 * prices));
    EXPECT_EQ(GetI32(after, StockValueAt), wrapped);
    EXPECT_TRUE(SameOutside(save.Bytes, after, SharesSet));
    ExpectMemoryHolds(after);
}

TEST_F(TCommandsTest, TheSelectorShowsTheCountHeldInMemory) {
    const auto path = Open(TSaveBuilder().Holding(2, -7).Holding(9, 32767).Bytes);
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        const char* Shown;
    };
    const std::vector<TCase> cases{
        {"negative count", [&] { PickStock(2); }, "0"},
        {"largest count", [&] { PickStock(9); }, "32767"},
        {"typed name", [&] { TypeStock(QStringLiteral("ニッポン") + "x"); }, "32767"},
        {"all stocks typed", [&] { TypeStock(AllStocksText); }, "9999"},
        {"back to one", [&] { PickStock(1); }, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Act();
        EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QString::fromUtf8(c.Shown));
    }
    EXPECT_EQ(Shown(), TBoxes{});

    // What a purchase leaves in memory is what the selector shows when it comes back.
    PickStock(3);
    TypeInto(qt::Widget(*Window->CSpinEdit2), "500");
    Click(qt::Widget(*Window->Button6));
    PickStock(4);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("4"));
    PickStock(3);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("500"));
    EXPECT_EQ(GetI16(ReadFile(path), HoldingsAt + 6), 500);
}

TEST_F(TCommandsTest, SharesWithNoStockNamedWriteNothingAndSaySo) {
    const auto path = Open(StandardSave());
    TypeStock(QStringLiteral("9999"));
    TypeInto(qt::Widget(*Window->CSpinEdit2), "55");
    ASSERT_EQ(qt::Widget(*Window->ComboBox1)->currentIndex(), -1);
    const TMemory memory = InMemory();

    TFileCallsGuard guard;
    CloseCount = 0;
    FileCalls().Close = [](int fd) {
        ++CloseCount;
        return SystemFileCalls().Close(fd);
    };
    Click(qt::Widget(*Window->Button6));
    EXPECT_EQ(Shown(), (TBoxes{{SharesAsk, 33}, {NoStock, 48}}));
    EXPECT_EQ(CloseCount, 1) << "the file was opened and closed again";
    EXPECT_EQ(ReadFile(path), StandardSave());
    EXPECT_EQ(InMemory(), memory);
}

TEST_F(TCommandsTest, RemovingALoanClosesUpTheTableBehindIt) {
    struct TCase {
        const char* Name;
        TSaveBuilder Save;
        int Slot;
        std::vector<int> Rows;
        bool EmptyEntryMoved = false;
    };
    TSaveBuilder full;
    for (int k = 0; k < 5; ++k)
        full.Loan(k, k < 3 ? 2000000000 : k, 1990 + k, k + 1, k + 10).Rate(k, k + 3);
    full.DebtTotal(7);
    TSaveBuilder gap;
    gap.Loan(0, 100, 1996, 1, 2).Rate(0, 4).Loan(1, 0, 1997, 6, 15).Rate(1, 9);
    gap.Loan(2, 300, 1998, 3, 4).Rate(2, 6).DebtTotal(-5);
    TSaveBuilder only;
    only.Loan(3, 42, 1999, 9, 9).Rate(3, 2);
    const std::vector<TCase> cases{
        {"last slot of a full table", full, 4, {0, 1, 2, 3}},
        {"first slot of a full table", full, 0, {0, 1, 2, 3}},
        {"before an empty slot", gap, 0, {1}, true},
        {"after an empty slot", gap, 2, {0}},
        {"the only loan", only, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = Open(c.Save.Bytes);
        SelectLoanRow(c.Slot);
        Click(qt::Widget(*Window->Button7));
        EXPECT_EQ(Shown(), (TBoxes{{LoanAsk, 33}, {LoanDone, 64}}));
        const TBytes after = ReadFile(path);
        EXPECT_EQ(after, WithoutLoan(c.Save.Bytes, c.Slot));
        ExpectMemoryHolds(after);
        EXPECT_EQ(LoanRowSlots(), c.Rows);
        EXPECT_TRUE(qt::Widget(*Window->ListView1)->selectedItems().isEmpty());
        if (c.EmptyEntryMoved) {
            EXPECT_EQ(GetI32(after, LoansAt), 0);
            EXPECT_EQ(Slice(after, LoansAt + 4, 4), (TBytes{15, 6, 1997 & 0xFF, 1997 >> 8}));
            EXPECT_EQ(GetI16(after, RatesAt), 9);
        }
    }
}

TEST_F(TCommandsTest, TheDebtTotalIsTheFreshSumAndWraps) {
    TSaveBuilder save;
    save.Loan(0, 2147483647, 1, 1, 1).Loan(1, 2147483647, 1, 1, 1).Loan(2, 9, 1, 1, 1);
    save.Loan(3, -4, 1, 1, 1).DebtTotal(123);
    const auto path = Open(save.Bytes);
    SelectLoanRow(2);
    Click(qt::Widget(*Window->Button7));
    // 2 * 2147483647 - 4 wraps to -6.
    EXPECT_EQ(GetI32(ReadFile(path), DebtAt), -6);
    EXPECT_EQ(Totals.DebtTotal.get(), -6);
}

TEST_F(TCommandsTest, ASecondRemovalWorksOnWhatTheFirstLeft) {
    TSaveBuilder save;
    for (int k = 0; k < 4; ++k)
        save.Loan(k, 10 * (k + 1), 2000, k + 1, 1).Rate(k, k + 1);
    const auto path = Open(save.Bytes);
    for (int round = 0; round < 2; ++round) {
        SelectLoanRow(1);
        Click(qt::Widget(*Window->Button7));
    }
    EXPECT_EQ(Shown(), (TBoxes{{LoanAsk, 33}, {LoanDone, 64}, {LoanAsk, 33}, {LoanDone, 64}}));
    const TBytes after = ReadFile(path);
    EXPECT_EQ(after, WithoutLoan(WithoutLoan(save.Bytes, 1), 1));
    EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1}));
    ExpectMemoryHolds(after);
}

TEST_F(TCommandsTest, RemovalWithNoRowSelectedWarns) {
    const auto path = Open(StandardSave());
    const TMemory memory = InMemory();
    Click(qt::Widget(*Window->Button7));
    EXPECT_EQ(Shown(), (TBoxes{{NoLoan, 48}}));
    EXPECT_EQ(ReadFile(path), StandardSave());
    EXPECT_EQ(InMemory(), memory);
}

TEST_F(TCommandsTest, TheLoanIsTheOneSelectedBeforeTheConfirmation) {
    const auto path = Open(StandardSave());
    SelectLoanRow(0);
    Boxes->Answer(IDOK, [&] { SelectLoanRow(2); });
    Click(qt::Widget(*Window->Button7));
    EXPECT_EQ(ReadFile(path), WithoutLoan(StandardSave(), 0));
}

TEST_F(TCommandsTest, ASaveThatFailsToLoadDuringTheConfirmationStopsTheCommand) {
    const auto shortFile = PutSave(RandomBytes(6000, 9), "AV2.DAT");
    const TBytes shortBytes = ReadFile(shortFile);
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        Boxes->Answer(IDOK, [&] { Choose(shortFile); });
        Click(command.Button());
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {ReadFailed, 16}, {NoSave, 48}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        EXPECT_EQ(ReadFile(shortFile), shortBytes);
    }
}

TEST_F(TCommandsTest, ALoanListRebuiltDuringTheConfirmationStopsTheRemovalAndSaysSo) {
    TBytes other = TSaveBuilder(8192, 2).Loan(1, 70, 2001, 2, 3).Loan(4, 80, 2002, 3, 4).Bytes;
    const std::vector<std::pair<const char*, const char*>> choices{{"the same save", "AV1.DAT"},
                                                                   {"another save", "AV2.DAT"}};
    for (const auto& [name, chosen] : choices) {
        SCOPED_TRACE(name);
        const auto path = Open(StandardSave());
        const auto otherPath = PutSave(other, "AV2.DAT");
        SelectLoanRow(1);
        Boxes->Answer(IDOK, [&] { Choose(Folder / chosen); });
        Click(qt::Widget(*Window->Button7));
        EXPECT_EQ(Shown(), (TBoxes{{LoanAsk, 33}, {LoanListChanged, 48}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        EXPECT_EQ(ReadFile(otherPath), other);
        const TBytes now = ReadFile(Folder / chosen);
        ExpectMemoryHolds(now);
        EXPECT_EQ(LoanRowSlots(),
                  (now == other ? std::vector<int>{1, 4} : std::vector<int>{0, 1, 2}));
    }
    {
        SCOPED_TRACE("another removal finished meanwhile");
        const auto path = Open(StandardSave());
        SelectLoanRow(0);
        Boxes->Answer(IDOK, [&] {
            SelectLoanRow(2);
            Click(qt::Widget(*Window->Button7));
        });
        Click(qt::Widget(*Window->Button7));
        EXPECT_EQ(Shown(),
                  (TBoxes{{LoanAsk, 33}, {LoanAsk, 33}, {LoanDone, 64}, {LoanListChanged, 48}}));
        const TBytes after = ReadFile(path);
        EXPECT_EQ(after, WithoutLoan(StandardSave(), 2));
        ExpectMemoryHolds(after);
        EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1}));
    }
}

void ExpectAreasReleased() {
    EXPECT_EQ(Header, nullptr);
    EXPECT_EQ(Stocks, nullptr);
    EXPECT_EQ(Holdings, nullptr);
    EXPECT_EQ(LoanRates, nullptr);
    EXPECT_EQ(Loans, nullptr);
    EXPECT_FALSE(SaveSelected());
}

TEST_F(TCommandsTest, ClosingTheWindowBehindARealConfirmationEndsItAndStopsTheCommand) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        Boxes.reset();

        QString asked;
        bool closed = false;
        int ticks = 0;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox* waiting = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    waiting = box;
            if (waiting != nullptr && !closed) {
                asked = waiting->text();
                closed = true;
                // From here on a further box is recorded rather than left waiting for a click.
                Boxes = std::make_unique<TBoxScript>();
                qt::Widget(*Window)->close();
                EXPECT_FALSE(waiting->isVisible()) << "the close left the question open";
            } else if (waiting != nullptr || ++ticks > 500) {
                // Only when something is wrong: end it with OK, the answer the command must not
                // act on once the window is gone.
                ADD_FAILURE() << "the box did not end with the window";
                watcher.stop();
                if (waiting != nullptr)
                    waiting->button(QMessageBox::Ok)->click();
                else
                    CloseAllMessageBoxes();
            }
        });
        watcher.start();
        Click(command.Button());
        watcher.stop();

        EXPECT_EQ(asked, QString::fromUtf8(command.Ask));
        ASSERT_TRUE(Boxes);
        EXPECT_EQ(Shown(), TBoxes{});
        EXPECT_EQ(ReadFile(path), StandardSave());
        ExpectAreasReleased();
    }
}

TEST_F(TCommandsTest, RandomCommandsNeverTouchAByteOutsideTheirSets) {
    TBytes random = RandomBytes(7000, 20240611);
    // Random amounts, but all taken, so removals have rows to work on.
    for (std::size_t k = 0; k < 5; ++k)
        random[LoansAt + 8 * k + 3] &= 0x7F;
    const auto path = Open(random);
    const TBytes before = ReadFile(path);
    std::mt19937 rng(77);
    for (int step = 0; step < 50; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const int answer = rng() % 4 == 0 ? IDCANCEL : IDOK;
        switch (rng() % 10) {
        case 0:
            Click(qt::Widget(*Window->Button3));
            break;
        case 1:
            TypeInto(qt::Widget(*Window->CSpinEdit1), QString::number(rng() % 2147483648u));
            break;
        case 2:
            Boxes->Answer(answer);
            Click(qt::Widget(*Window->Button4));
            break;
        case 3:
            Click(qt::Widget(*Window->Button5));
            break;
        case 4:
            PickStock(static_cast<int>(rng() % 37));
            break;
        case 5:
            TypeInto(qt::Widget(*Window->CSpinEdit2), QString::number(rng() % 40000));
            break;
        case 6:
            Boxes->Answer(answer);
            Click(qt::Widget(*Window->Button6));
            break;
        case 7: {
            const auto rows = LoanRowSlots();
            if (!rows.empty() && rng() % 4 != 0) {
                SelectLoanRow(rows[rng() % rows.size()]);
                Boxes->Answer(answer);
            }
            Click(qt::Widget(*Window->Button7));
            break;
        }
        case 8:
            Choose(path);
            break;
        case 9:
            TypeStock(QStringLiteral("x"));
            break;
        }
        EXPECT_EQ(Boxes->Pending(), 0u);
    }
    for (const auto& call : Boxes->Calls)
        EXPECT_NE(call.Style, 16u) << call.Text;

    std::vector<TRange> sets = FundsSet;
    sets.insert(sets.end(), SharesSet.begin(), SharesSet.end());
    sets.insert(sets.end(), LoansSet.begin(), LoansSet.end());
    const TBytes after = ReadFile(path);
    EXPECT_TRUE(SameOutside(before, after, sets));
    ExpectMemoryHolds(after);
}

} // namespace
