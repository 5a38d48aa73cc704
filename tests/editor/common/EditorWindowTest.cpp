// The editor's window on every system: the real TForm1 driven as a player drives it (mouse, keys,
// text), its boxes and its open dialog scripted through their seams, its saves built in code.
// The same cases decide the behaviour of the Linux build and of the Windows one.

#include "Backups.h"
#include "BoxScript.h"
#include "CommandCases.h"
#include "CopyFolder.h"
#include "OpenDialog.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using namespace commands_test;

constexpr char NoHeader[] = "---年--月--日：－－－－－－－－";

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The copies before a change, in the test's own folder.
std::string CopiesRoot;

class TEditorWindowTest : public testing::Test {
protected:
    void SetUp() override {
        CopiesRoot = Utf8(Folder / "copies");
        backups::BackupCalls().Root = [] { return CopiesRoot; };
        driver::UseScratchRegistry(Prefix.Path());
        ResetSaveState();
        TOpenDialog::ClearScript();
        Boxes = std::make_unique<TBoxScript>();
    }

    void TearDown() override {
        CloseWindow();
        Boxes.reset();
        TOpenDialog::ClearScript();
        ResetSaveState();
        backups::BackupCalls() = backups::SystemBackupCalls();
    }

    void CloseWindow() {
        if (Window)
            Window->Close();
        Window.reset();
        Form1 = nullptr;
        ResetSaveState();
    }

    // A new window on screen, as the application makes it at start.
    void Start() {
        CloseWindow();
        Window = std::make_unique<TForm1>();
        Form1 = Window.get();
        ASSERT_TRUE(driver::Show(*Window));
    }

    std::filesystem::path PutSave(const TBytes& bytes, const std::string& name = "AV1.DAT") {
        const auto path = Folder / name;
        WriteFile(path, bytes);
        return path;
    }

    // Chosen in the open dialog, as a click on 選択 does.
    void Choose(const std::filesystem::path& path) {
        TOpenDialog::SetNextFileName(Utf8(path));
        driver::Click(*Window->Button1);
    }

    // A new window with `bytes` chosen as the save, and no box recorded yet.
    std::filesystem::path Open(const TBytes& bytes, const std::string& name = "AV1.DAT") {
        Start();
        const auto path = PutSave(bytes, name);
        Choose(path);
        EXPECT_TRUE(SaveSelected());
        Boxes->Calls.clear();
        return path;
    }

    TBoxes Shown() const { return ShownIn(Boxes->Calls); }

    // The loan list's hidden slot captions, in order.
    std::vector<int> LoanRowSlots() const {
        std::vector<int> slots;
        for (int row = 0; row < Window->ListView1->RowCount(); ++row)
            slots.push_back(std::stoi(Window->ListView1->Caption(row)));
        return slots;
    }

    // What the loan list shows, row by row.
    std::vector<std::vector<std::string>> LoanRows() const {
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < Window->ListView1->RowCount(); ++row) {
            rows.push_back({Window->ListView1->Caption(row)});
            for (int c = 1; c <= TListView::SubItemCount; ++c)
                rows.back().push_back(Window->ListView1->SubItem(row, c));
        }
        return rows;
    }

    void SelectLoanRow(int slot) {
        EXPECT_TRUE(driver::SelectRow(*Window->ListView1, std::to_string(slot)))
            << "no row for slot " << slot;
    }

    // Ctrl+Z on the window; true when it ran the undo, which always asks first.
    bool PressCtrlZ() {
        const std::size_t before = Boxes->Calls.size();
        driver::PressCtrlZ(*Window);
        // A shortcut may press its button for a moment before the click.
        return driver::WaitUntil([&] { return Boxes->Calls.size() > before; }, 500);
    }

    std::vector<TCommand> Commands() { return CommandsOf(Window); }

    // Runs `command` on the save at `path` as it stood when chosen: OK to its question, its bytes
    // written, said done, and the window holding what the file now holds. Unless `prepare`, the
    // fields and the selection are used as they are.
    enum class TPrepare { Yes, No };
    void ExpectItWritesItsBytes(const TCommand& command, const std::filesystem::path& path,
                                TPrepare prepare = TPrepare::Yes) {
        Boxes->Calls.clear();
        if (prepare == TPrepare::Yes)
            command.Prepare();
        driver::Click(*command.Button());
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {command.Done, 64}}));
        const TBytes after = ReadFile(path);
        EXPECT_EQ(after, command.Apply(StandardSave()));
        ExpectMemoryHolds(after);
    }

    TTempDir Folder;
    TTempDir Prefix;
    std::unique_ptr<TBoxScript> Boxes;
    std::unique_ptr<TForm1> Window;
};

TEST_F(TEditorWindowTest, StartsWithNoSaveAndTheFormsTexts) {
    Start();
    EXPECT_EQ(Window->Caption(), "カザミドリ３ Editor");
    EXPECT_EQ(Window->Label2->Caption(), NoHeader);
    EXPECT_EQ(Window->CSpinEdit1->Text(), "0");
    EXPECT_EQ(Window->CSpinEdit2->Text(), "0");
    EXPECT_EQ(Window->CSpinEdit1->MinValue(), 0);
    EXPECT_EQ(Window->CSpinEdit1->MaxValue(), 2147483647);
    EXPECT_EQ(Window->CSpinEdit2->MinValue(), 0);
    EXPECT_EQ(Window->CSpinEdit2->MaxValue(), 32767);
    EXPECT_EQ(Window->ComboBox1->Count(), 37);
    EXPECT_EQ(Window->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Window->ComboBox1->Text(), "四菱商事");
    EXPECT_EQ(Window->ComboBox1->Item(36), AllStocks);
    EXPECT_EQ(Window->ListView1->RowCount(), 0);
    EXPECT_FALSE(Window->Button8->Enabled()) << "nothing to take back yet";
    for (const TButton* button :
         {Window->Button1, Window->Button2, Window->Button3, Window->Button4, Window->Button5,
          Window->Button6, Window->Button7})
        EXPECT_TRUE(button->Enabled()) << button->Caption();
    EXPECT_TRUE(Window->Button1->Focused()) << "the window opens on the first of the tab order";
    EXPECT_TRUE(SavePath.empty());
    EXPECT_FALSE(SaveSelected());
    EXPECT_NE(Header, nullptr);
    EXPECT_NE(Loans, nullptr);
    EXPECT_EQ(Window->OpenDialog1->Title, "データ選択");
    EXPECT_EQ(Window->OpenDialog1->Filter,
              "カザミドリ３\u3000セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*");
    EXPECT_TRUE(Window->OpenDialog1->FileName.empty());
    EXPECT_TRUE(Window->OpenDialog1->InitialDir.empty()) << "read when first needed";
    EXPECT_TRUE(Boxes->Calls.empty());
}

TEST_F(TEditorWindowTest, AFailedOpenDialogSaysWhyInABoxAndTheChosenSaveStays) {
    // Windows names CommDlgExtendedError's code; Qt's dialog has no codes of its own.
#ifdef _WIN32
    const std::string why = "FNERR_BUFFERTOOSMALL (0x3003)";
#else
    const std::string why = "0x3003";
#endif
    const TBoxes failed{{"ファイル選択ダイアログを開けませんでした（" + why + "）。", 16}};

    // No save yet: the box, and still none.
    Start();
    TOpenDialog::SetNextFailure(0x3003);
    driver::Click(*Window->Button1);
    EXPECT_EQ(Shown(), failed);
    EXPECT_FALSE(SaveSelected());
    EXPECT_EQ(Window->Caption(), "カザミドリ３ Editor");
    EXPECT_EQ(Window->Label2->Caption(), NoHeader);
    EXPECT_TRUE(Window->OpenDialog1->FileName.empty());

    // A save chosen: it stays, shown and held as it was, and the dialog still opens on it.
    const auto path = Open(StandardSave());
    const std::string title = Window->Caption();
    const std::string header = Window->Label2->Caption();
    const TMemory memory = InMemory();
    TOpenDialog::SetNextFailure(0x3003);
    driver::Click(*Window->Button1);
    EXPECT_EQ(Shown(), failed);
    EXPECT_TRUE(SaveSelected());
    EXPECT_EQ(SavePath, Utf8(path));
    EXPECT_EQ(Window->Caption(), title);
    EXPECT_EQ(Window->Label2->Caption(), header);
    EXPECT_EQ(InMemory(), memory);
    EXPECT_EQ(Window->OpenDialog1->FileName, Utf8(path));

    // A cancel after it says nothing.
    Boxes->Calls.clear();
    TOpenDialog::SetNextCancel();
    driver::Click(*Window->Button1);
    EXPECT_TRUE(Boxes->Calls.empty());
    EXPECT_TRUE(Window->OpenDialog1->Failure.empty());
}

TEST_F(TEditorWindowTest, ChoosingASaveShowsItsNameDateCashShareCountAndLoans) {
    Start();
    const auto path = PutSave(TSaveBuilder()
                                  .Date(7, 4, 1)
                                  // カザミドリ～ and a half-width ｶ, in CP932
                                  .Name("\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A\x81\x60\xB6")
                                  .Funds(123456789)
                                  .Holding(0, 1234)
                                  .Loan(0, 12345, 1996, 4, 1)
                                  .Rate(0, 5)
                                  .Loan(1, 0, 1997, 1, 1)
                                  .Rate(1, 9)
                                  .Loan(2, 1, 5, 200 - 256, 12)
                                  .Rate(2, 100)
                                  .Loan(3, -5, 1998, 1, 1)
                                  .Loan(4, 2147483647, 2001, 12, 31)
                                  .Rate(4, -3)
                                  .Bytes);
    Choose(path);
    EXPECT_TRUE(Boxes->Calls.empty());
    EXPECT_EQ(SavePath, path.string());
    EXPECT_TRUE(SaveSelected());
    EXPECT_EQ(Window->Caption(), "カザミドリ３ Editor - AV1.DAT");
    // CP932's 0x8160 is the full-width tilde, as Windows decodes it.
    EXPECT_EQ(Window->Label2->Caption(), "007年04月01日：カザミドリ\uFF5E\uFF76");
    EXPECT_EQ(Window->CSpinEdit1->Text(), "123456789");
    EXPECT_EQ(Window->CSpinEdit2->Text(), "1234");
    // The occupied slots (an amount of 1 or more), in order, each under its hidden slot caption.
    const std::vector<std::vector<std::string>> rows{
        {"0", "1996年04月01日", "  5", "        123,450"},
        {"2", "005年-56月12日", " 100", "             10"},
        {"4", "2001年12月31日", " -3", " 21,474,836,470"},
    };
    ASSERT_EQ(Window->ListView1->RowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_EQ(Window->ListView1->Caption(r), rows[r][0]);
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(Window->ListView1->SubItem(r, c), rows[r][c]) << "column " << c;
    }
    EXPECT_EQ(Window->ListView1->Selected(), -1);
}

TEST_F(TEditorWindowTest, EachCommandWritesExactlyItsBytesAndSaysSo) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        ExpectItWritesItsBytes(command, path);
        EXPECT_TRUE(Window->Button8->Enabled());
    }
    EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1})) << "the rows behind slot 1 moved up";
    EXPECT_EQ(Window->ListView1->Selected(), -1);
    EXPECT_EQ(Window->ListView1->SubItem(1, 3), "            990");
}

TEST_F(TEditorWindowTest, AnythingButOkStopsEveryCommandWithNothingChanged) {
    for (const int answer : {IDCANCEL, 0}) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << command.Name << ", answer " << answer);
            const auto path = Open(StandardSave());
            command.Prepare();
            const TMemory memory = InMemory();
            Boxes->Answer(answer);
            driver::Click(*command.Button());
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}}));
            EXPECT_EQ(ReadFile(path), StandardSave());
            EXPECT_EQ(InMemory(), memory);
            EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1, 2}));
            EXPECT_FALSE(Window->Button8->Enabled());
        }
    }
}

TEST_F(TEditorWindowTest, WithoutASaveTheCommandsWarnAndThePresetsAndSelectorStaySilent) {
    struct TState {
        const char* Name;
        std::function<void()> Reach;
    };
    const auto good = Folder / "GOOD.DAT";
    const auto shortFile = Folder / "SHORT.DAT";
    WriteFile(good, StandardSave());
    WriteFile(shortFile, RandomBytes(6271, 5));
    const std::vector<TState> states{
        {"nothing chosen yet", [] {}},
        {"the chosen file did not open", [&] { Choose(Folder / "MISSING.DAT"); }},
        {"the chosen file was too short", [&] { Choose(shortFile); }},
        // The areas still hold the earlier save, which must not count as selected.
        {"a save, then a file that did not open",
         [&] {
             Choose(good);
             Choose(Folder / "MISSING.DAT");
         }},
        {"a save, then a file that was too short",
         [&] {
             Choose(good);
             Choose(shortFile);
         }},
    };
    struct THandler {
        const char* Name;
        std::function<void()> Act;
        bool Warns;
    };
    const std::vector<THandler> handlers{
        {"funds preset", [&] { driver::Click(*Window->Button3); }, false},
        {"shares preset", [&] { driver::Click(*Window->Button5); }, false},
        {"stock picked", [&] { EXPECT_TRUE(driver::Pick(*Window->ComboBox1, 5)); }, false},
        {"stock typed", [&] { driver::TypeInto(*Window->ComboBox1, AllStocks); }, false},
        {"funds", [&] { driver::Click(*Window->Button4); }, true},
        {"shares", [&] { driver::Click(*Window->Button6); }, true},
        {"loan",
         [&] {
             // With a row left over from the earlier save, the missing save is what stops it.
             if (!LoanRowSlots().empty())
                 SelectLoanRow(LoanRowSlots().front());
             driver::Click(*Window->Button7);
         },
         true},
    };
    const TBytes goodBytes = ReadFile(good);
    const TBytes shortBytes = ReadFile(shortFile);
    for (const auto& state : states) {
        SCOPED_TRACE(state.Name);
        Start();
        state.Reach();
        ASSERT_FALSE(SaveSelected());
        const std::string funds = Window->CSpinEdit1->Text();
        const std::string shares = Window->CSpinEdit2->Text();
        for (const auto& handler : handlers) {
            SCOPED_TRACE(handler.Name);
            Boxes->Calls.clear();
            handler.Act();
            EXPECT_EQ(Shown(), (handler.Warns ? TBoxes{{NoSave, 48}} : TBoxes{}));
            EXPECT_EQ(Window->CSpinEdit1->Text(), funds);
            EXPECT_EQ(Window->CSpinEdit2->Text(), shares);
        }
        EXPECT_EQ(ReadFile(good), goodBytes);
        EXPECT_EQ(ReadFile(shortFile), shortBytes);
        EXPECT_FALSE(std::filesystem::exists(Folder / "MISSING.DAT"));
    }
}

TEST_F(TEditorWindowTest, DoubleClickingARowRemovesItLikeTheButton) {
    const auto path = Open(StandardSave());
    EXPECT_TRUE(driver::DoubleClickRow(*Window->ListView1, "2"));
    EXPECT_EQ(Shown(), (TBoxes{{LoanAsk, 33}, {LoanDone, 64}}));
    EXPECT_EQ(ReadFile(path), WithoutLoan(StandardSave(), 2));
    EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1}));
}

TEST_F(TEditorWindowTest, CtrlZTakesBackOneCommandAtATimeBackToTheLoad) {
    const auto path = Open(StandardSave());
    std::vector<TBytes> states{ReadFile(path)};
    for (const auto& command : Commands()) {
        command.Prepare();
        driver::Click(*command.Button());
        states.push_back(ReadFile(path));
    }
    ASSERT_EQ(states.back(),
              WithHolding(WithoutLoan(Commands()[0].Apply(StandardSave()), 1), 2, 4321));
    Boxes->Calls.clear();
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(PressCtrlZ());
        EXPECT_EQ(ReadFile(path), states[i]);
        EXPECT_EQ(Window->Button8->Enabled(), i > 0);
    }
    EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33},
                               {UndoDone, 64},
                               {UndoAsk, 33},
                               {UndoDone, 64},
                               {UndoAsk, 33},
                               {UndoDone, 64}}));
    EXPECT_EQ(Window->CSpinEdit1->Text(), "1000");
    EXPECT_EQ(Window->CSpinEdit2->Text(), "2");
    EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(PressCtrlZ()) << "nothing is left to take back";
}

TEST_F(TEditorWindowTest, ASaveThatCannotBeOpenedChangesNothingUntilItCanAgain) {
    struct TFault {
        const char* Name;
        bool Removed;
        std::function<void(const std::filesystem::path&)> Make;
        std::function<void(const std::filesystem::path&)> Undo;
    };
    using std::filesystem::perms;
    const std::vector<TFault> faults{
        {"made read-only", false,
         [](const std::filesystem::path& path) {
             std::filesystem::permissions(path, perms::owner_read | perms::group_read |
                                                    perms::others_read);
         },
         [](const std::filesystem::path& path) {
             std::filesystem::permissions(path, perms::owner_write,
                                          std::filesystem::perm_options::add);
         }},
        {"removed", true, [](const std::filesystem::path& path) { std::filesystem::remove(path); },
         [](const std::filesystem::path& path) { WriteFile(path, StandardSave()); }},
    };
    for (const auto& fault : faults) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << fault.Name << ", " << command.Name);
            const auto path = Open(StandardSave());
            command.Prepare();
            const TMemory memory = InMemory();
            const std::string funds = Window->CSpinEdit1->Text();
            fault.Make(path);
            driver::Click(*command.Button());
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {OpenFailed, 16}}));
            if (fault.Removed) {
                EXPECT_FALSE(std::filesystem::exists(path)) << "the command made the file anew";
            } else {
                EXPECT_EQ(ReadFile(path), StandardSave());
            }
            EXPECT_EQ(InMemory(), memory);
            EXPECT_EQ(Window->CSpinEdit1->Text(), funds);
            EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1, 2}));
            EXPECT_FALSE(Window->Button8->Enabled());

            fault.Undo(path);
            ExpectItWritesItsBytes(command, path);
        }
    }
}

TEST_F(TEditorWindowTest, AFailedWriteOrFlushPutsTheOldBytesBackAndARetryDoesWhatTheFirstTryDid) {
    struct TFault {
        const char* Name;
        TFaults::TCall Call;
        int At;
        bool FromThenOn;
    };
    const std::vector<TFault> faults{
        {"the write", TFaults::Write, 1, false},
        {"the write, after half of it", TFaults::ShortWrite, 1, false},
        {"flush", TFaults::Flush, 1, false},
        {"flush, and again", TFaults::Flush, 1, true},
    };
    for (const auto& fault : faults) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << fault.Name << ", " << command.Name);
            const auto path = Open(StandardSave());
            command.Prepare();
            const auto rows = LoanRows();
            RunWithFault(fault.Call, fault.At, fault.FromThenOn,
                         [&] { driver::Click(*command.Button()); });
            // A flush that keeps failing leaves the old bytes written but maybe not on the disk.
            const char* said = fault.FromThenOn ? WriteFailedPartly : WriteFailed;
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {said, 16}}));
            EXPECT_EQ(ReadFile(path), StandardSave());
            ExpectMemoryHolds(StandardSave());
            EXPECT_EQ(LoanRows(), rows);
            EXPECT_FALSE(Window->Button8->Enabled());

            // What the player typed and chose is still there: the retry needs nothing again.
            ExpectItWritesItsBytes(command, path, TPrepare::No);
        }
    }
}

TEST_F(TEditorWindowTest, ClosingTheWindowDuringTheConfirmationStopsTheCommandEvenOnOk) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        Boxes->Answer(IDOK, [&] { driver::CloseByTitleBar(*Window); });
        driver::Click(*command.Button());
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        EXPECT_TRUE(Window->Closed());
        // The areas went with the window, once.
        EXPECT_EQ(Header, nullptr);
        EXPECT_EQ(Stocks, nullptr);
        EXPECT_EQ(Holdings, nullptr);
        EXPECT_EQ(LoanRates, nullptr);
        EXPECT_EQ(Loans, nullptr);
        EXPECT_FALSE(SaveSelected());
    }
}

TEST_F(TEditorWindowTest, AnyChangeToWhatTheEditorHoldsStopsEveryCommandAndReadsTheSaveAgain) {
    struct TChange {
        const char* Name;
        std::size_t At; // a 16-bit value the game changes
    };
    // One in each region the editor holds, whether or not the command writes it.
    const std::vector<TChange> changes{
        {"the year", 10},
        {"the name", 32},
        {"a stock's reserved bytes", 3752 + 26 * 3 + 5},
        {"a price", PricesAt + PriceStride * 7},
        {"another stock's count", HoldingsAt + 2 * 5},
        {"a rate", RatesAt + 2 * 2},
        {"the funds", FundsAt},
        {"the stock value", StockValueAt},
        {"the debt total", DebtAt},
        {"an amount", LoansAt + 8 * 3},
    };
    for (const auto& change : changes) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << command.Name << ", " << change.Name);
            const auto path = Open(StandardSave());
            command.Prepare();
            TBytes changed = StandardSave();
            PutI16(changed, change.At, 1111);
            WriteFile(path, changed);

            driver::Click(*command.Button());
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {ChangedOutside, 16}}));
            EXPECT_EQ(ReadFile(path), changed);
            ExpectMemoryHolds(changed);
            EXPECT_EQ(LoanRowSlots(),
                      (GetI32(changed, LoansAt + 24) > 0 ? std::vector<int>{0, 1, 2, 3}
                                                         : std::vector<int>{0, 1, 2}));
            EXPECT_FALSE(Window->Button8->Enabled());

            // Now the editor's copy is the file's: the command goes through on what the game
            // wrote.
            Boxes->Calls.clear();
            command.Prepare();
            driver::Click(*command.Button());
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {command.Done, 64}}));
            EXPECT_EQ(ReadFile(path), command.Apply(changed));
        }
    }
}

TEST_F(TEditorWindowTest, AnotherSaveRenamedOverTheChosenOneIsReadNotWritten) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        const TBytes other =
            TSaveBuilder(8192, 99).Funds(5).Name("OTHER").Loan(0, 70, 1999, 1, 1).Bytes;
        const auto staged = path.parent_path() / "staged.tmp";
        WriteFile(staged, other);
        std::filesystem::rename(staged, path);

        driver::Click(*command.Button());
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {ChangedOutside, 16}}));
        EXPECT_EQ(ReadFile(path), other);
        ExpectMemoryHolds(other);
        EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0}));
    }
}

// Two writers at once: the window beside kz3save or another window, which the test stands in for
// by holding the writers' lock on an open of its own, as they hold it while they write.
TEST_F(TEditorWindowTest, WhileAnotherWriterHoldsTheLockEveryCommandAndUndoIsRefusedUntilItIsDone) {
    const TLockWaitGuard wait(std::chrono::milliseconds(100));
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        const TMemory memory = InMemory();
        auto other = std::make_unique<TWritersLockHolder>(path);
        ASSERT_TRUE(other->Holds());
        driver::Click(*command.Button());
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {SaveBusy, 16}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        EXPECT_EQ(InMemory(), memory);
        EXPECT_FALSE(Window->Button8->Enabled());

        other.reset();
        ExpectItWritesItsBytes(command, path, TPrepare::No);

        // Its undo waits for the lock the same way.
        other = std::make_unique<TWritersLockHolder>(path);
        ASSERT_TRUE(other->Holds());
        Boxes->Calls.clear();
        driver::Click(*Window->Button8);
        EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {SaveBusy, 16}}));
        EXPECT_EQ(ReadFile(path), command.Apply(StandardSave()));
        EXPECT_TRUE(Window->Button8->Enabled());
        other.reset();
        Boxes->Calls.clear();
        driver::Click(*Window->Button8);
        EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {UndoDone, 64}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
    }
}

// A lock the system refuses (ENOLCK on NFS without its lock service) is no other writer, and the
// box does not send the player looking for one.
TEST_F(TEditorWindowTest, ALockTheSystemRefusesIsSaidAsSuchAndNothingIsWritten) {
    TFileCalls noLock = SystemFileCalls();
    noLock.Lock = [](int) { return TLockStatus::Failed; };
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        const TMemory memory = InMemory();
        {
            TFileCallsGuard guard(noLock);
            driver::Click(*command.Button());
        }
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {SaveLockFailed, 16}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        EXPECT_EQ(InMemory(), memory);
        EXPECT_FALSE(Window->Button8->Enabled());
    }
}

// The game saves by renaming a new file over the old one. Between the command's open and its
// write that makes the name another file's: neither the new save (not read) nor the old one
// (nobody will load it again) is written.
std::filesystem::path RenameOnRead;
bool Renamed = false;

TFileCalls RenamingCalls() {
    TFileCalls calls = SystemFileCalls();
    calls.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        if (!RenameOnRead.empty()) {
            std::filesystem::path named = std::exchange(RenameOnRead, {});
            std::error_code error;
            std::filesystem::rename(named, std::filesystem::path(named) += ".old", error);
            if (!error)
                std::filesystem::rename(std::filesystem::path(named) += ".new", named, error);
            Renamed = !error;
        }
        return SystemFileCalls().ReadAt(fd, b, n, o);
    };
    return calls;
}

TEST_F(TEditorWindowTest, ASaveRenamedOverTheNameWhileACommandRunsIsNeitherWrittenNorIsTheOld) {
    const TBytes other =
        TSaveBuilder(8192, 99).Funds(5).Name("OTHER").Loan(0, 70, 1999, 1, 1).Bytes;
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        const auto staged = std::filesystem::path(path) += ".new";
        const auto old = std::filesystem::path(path) += ".old";
        WriteFile(staged, other);
        std::filesystem::remove(old);
        RenameOnRead = path;
        {
            TFileCallsGuard guard(RenamingCalls());
            driver::Click(*command.Button());
        }
#ifdef _WIN32
        // Windows renames no file that is open without delete sharing, as the save is: the
        // game's rename fails meanwhile, and the change goes to the file the name names.
        EXPECT_FALSE(Renamed);
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {command.Done, 64}}));
        EXPECT_EQ(ReadFile(path), command.Apply(StandardSave()));
        EXPECT_EQ(ReadFile(staged), other);
#else
        ASSERT_TRUE(Renamed);
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {ChangedOutside, 16}}));
        EXPECT_EQ(ReadFile(path), other);
        EXPECT_EQ(ReadFile(old), StandardSave());
        ExpectMemoryHolds(other);
        EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0}));
#endif
    }
}

TEST_F(TEditorWindowTest, AFailedReadBeforeTheWriteIsSaidAsAReadAndARetryDoesWhatTheFirstTryDid) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        RunWithFault(TFaults::Read, 1, false, [&] { driver::Click(*command.Button()); });
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {CheckReadFailed, 16}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        ExpectMemoryHolds(StandardSave());
        EXPECT_FALSE(Window->Button8->Enabled());
        ExpectItWritesItsBytes(command, path, TPrepare::No);
    }
}

// What a kill at any instant can leave depends on this: a command and its undo read once and
// write their change in one call, inside one page of the file.
struct TCallRecord {
    char Kind; // r, w, f (flush), c (close)
    std::size_t Offset, Size;
    bool operator==(const TCallRecord&) const = default;
};
void PrintTo(const TCallRecord& c, std::ostream* os) {
    *os << c.Kind << "(" << c.Offset << ", " << c.Size << ")";
}
std::vector<TCallRecord> CallLog;

TFileCalls LoggedCalls() {
    TFileCalls calls = SystemFileCalls();
    calls.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        CallLog.push_back({'r', static_cast<std::size_t>(o), n});
        return SystemFileCalls().ReadAt(fd, b, n, o);
    };
    calls.WriteAt = [](int fd, const void* b, std::size_t n, std::int64_t o) {
        CallLog.push_back({'w', static_cast<std::size_t>(o), n});
        return SystemFileCalls().WriteAt(fd, b, n, o);
    };
    calls.Flush = [](int fd) {
        CallLog.push_back({'f', 0, 0});
        return SystemFileCalls().Flush(fd);
    };
    calls.Close = [](int fd) {
        CallLog.push_back({'c', 0, 0});
        return SystemFileCalls().Close(fd);
    };
    return calls;
}

// Copies off, as --no-backup turns them off: the copy's own calls are the next test's.
struct TNoCopies {
    TNoCopies() { SetCopiesBeforeWrites(false); }
    ~TNoCopies() { SetCopiesBeforeWrites(true); }
};

TEST_F(TEditorWindowTest, ACommandAndItsUndoReadOnceAndWriteTheirChangeInOneCall) {
    const TNoCopies noCopies;
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        const TRange span = command.Span;
        const std::vector<TCallRecord> expected{
            {'r', ReadSpan.First, ReadSpan.Last - ReadSpan.First},
            {'w', span.First, span.Last - span.First},
            {'f', 0, 0},
            {'c', 0, 0}};
        // Every span lies inside one 4 KiB page of the file.
        ASSERT_EQ(span.First / 4096, (span.Last - 1) / 4096);
        TFileCallsGuard guard(LoggedCalls());
        CallLog.clear();
        driver::Click(*command.Button());
        EXPECT_EQ(CallLog, expected) << "the command";
        CallLog.clear();
        driver::Click(*Window->Button8);
        EXPECT_EQ(CallLog, expected) << "its undo";
        EXPECT_EQ(ReadFile(path), StandardSave());
    }
}

// Run at the save's first write, when one is set.
std::function<void()> AtFirstWrite;

TFileCalls CallsSeenAtFirstWrite() {
    TFileCalls calls = LoggedCalls();
    calls.WriteAt = [](int fd, const void* b, std::size_t n, std::int64_t o) {
        if (AtFirstWrite)
            std::exchange(AtFirstWrite, nullptr)();
        return LoggedCalls().WriteAt(fd, b, n, o);
    };
    return calls;
}

TEST_F(TEditorWindowTest, TheFirstChangeAfterALoadCopiesTheWholeSaveBeforeItWrites) {
    char name[] = "AV1.DAT";
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave(), name);
        ++name[2];
        ASSERT_TRUE(CopiesOf(path, Folder / "copies").empty());
        command.Prepare();
        TFileCallsGuard guard(CallsSeenAtFirstWrite());
        CallLog.clear();
        bool copiedFirst = false;
        AtFirstWrite = [&] {
            const auto copies = CopiesOf(path, Folder / "copies");
            copiedFirst = copies.size() == 1 && ReadFile(copies[0]) == StandardSave() &&
                          ReadFile(path) == StandardSave();
        };
        driver::Click(*command.Button());
        EXPECT_TRUE(copiedFirst) << "no whole copy of the save before its write";
        EXPECT_EQ(ReadFile(path), command.Apply(StandardSave()));
        // The check's read of the span, then the copy's of the whole file from its start.
        ASSERT_GE(CallLog.size(), 5u);
        EXPECT_EQ(CallLog[0], (TCallRecord{'r', ReadSpan.First, ReadSpan.Last - ReadSpan.First}));
        EXPECT_EQ(CallLog[1].Kind, 'r');
        EXPECT_EQ(CallLog[1].Offset, 0u);

        // Its undo, and another command, are not the first change since the load: no copy.
        driver::Click(*Window->Button8);
        command.Prepare();
        driver::Click(*command.Button());
        EXPECT_EQ(CopiesOf(path, Folder / "copies").size(), 1u);
        // After a load the next change is first again: the save as it now is.
        const TBytes changed = ReadFile(path);
        Choose(path);
        command.Prepare();
        driver::Click(*command.Button());
        const auto copies = CopiesOf(path, Folder / "copies");
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(ReadFile(copies[1]), changed);
    }
}

TEST_F(TEditorWindowTest, ACopyThatCannotBeMadeRefusesTheChangeAndSaysHowToGoOnWithout) {
    const std::string refusal =
        "書き込む前のバックアップを作成できなかったため、何も書き込みませんでした。\n"
        "バックアップなしで続けるには、kz3editor を --no-backup を付けて起動するか、環境変数 "
        "KZ3_BACKUP=off を設定してください。";
    // The copy's read of the save fails (the file calls), or the copy's own write does.
    TFileCalls failingRead = SystemFileCalls();
    failingRead.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        return o == 0 ? TIoResult{TIoStatus::Failed, 0} : SystemFileCalls().ReadAt(fd, b, n, o);
    };
    char name[] = "AV1.DAT";
    for (const bool failRead : {true, false}) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(std::string(command.Name) + (failRead ? ", read" : ", write"));
            const auto path = Open(StandardSave(), name);
            ++name[2];
            command.Prepare();
            TFileCallsGuard guard(failRead ? failingRead : SystemFileCalls());
            const backups::TBackupCalls system = backups::BackupCalls();
            if (!failRead)
                backups::BackupCalls().WriteFlushed =
                    [](const std::string&, const std::vector<std::uint8_t>&) { return false; };
            driver::Click(*command.Button());
            backups::BackupCalls() = system;
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {refusal, 16}}));
            EXPECT_EQ(ReadFile(path), StandardSave());
            EXPECT_TRUE(CopiesOf(path, Folder / "copies").empty());
            EXPECT_FALSE(Window->Button8->Enabled());
        }
    }
}

} // namespace
