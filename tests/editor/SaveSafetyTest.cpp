// A save is never lost: failed writes are undone, a copy another program has changed is never
// written back, every command can be taken back, and the player hears when the game runs.

#include "CommandsFixture.h"

#include "LinuxProcesses.h"
#include "Processes.h"

namespace {

using namespace commands_test;

// `target` with the first half of `span` taken from `source`: what a write of the span that
// stopped half-way leaves.
TBytes FirstHalf(TBytes target, const TBytes& source, TRange span) {
    const std::size_t half = (span.Last - span.First + 1) / 2;
    std::copy_n(source.begin() + span.First, half, target.begin() + span.First);
    return target;
}

class TSaveSafetyTest : public TCommandsTest {
protected:
    void TearDown() override {
        SetProcessFolder({});
        TCommandsTest::TearDown();
    }

    // A command, or the undo of one, run with a fault armed.
    void RunWith(TFaults::TCall call, int at, bool fromThenOn, const std::function<void()>& act) {
        RunWithFault(call, at, fromThenOn, act);
    }

    // Ctrl+Z clicks the undo button the way a shortcut does, with the button's short press; true
    // when the undo ran.
    bool PressCtrlZ() {
        const std::size_t before = Boxes->Calls.size();
        driver::PressCtrlZ(qt::Widget(*Window));
        return driver::WaitUntil([&] { return Boxes->Calls.size() > before; }, 500);
    }

    // What the loan list shows, row by row.
    std::vector<QStringList> LoanRows() const {
        std::vector<QStringList> rows;
        for (int row = 0; row < qt::Widget(*Window->ListView1)->topLevelItemCount(); ++row) {
            QStringList texts;
            for (int c = 0; c < 4; ++c)
                texts << qt::Widget(*Window->ListView1)->topLevelItem(row)->text(c);
            rows.push_back(texts);
        }
        return rows;
    }

    // Registers the game in the prefix and lets the process list show `programs`.
    void GameRegisteredAndRunning(const std::vector<std::string>& programs) {
        WriteFile(Prefix / "system.reg", [] {
            const std::string text =
                "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n"
                "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n";
            return TBytes(text.begin(), text.end());
        }());
        const auto processes = Folder / "proc";
        std::filesystem::remove_all(processes);
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const auto folder = processes / std::to_string(100 + i);
            std::filesystem::create_directories(folder);
            // As Wine leaves it: the program, its arguments, then zero bytes.
            TBytes line(programs[i].begin(), programs[i].end());
            line.resize(line.size() + 20, 0);
            WriteFile(folder / "cmdline", line);
        }
        std::filesystem::create_directories(processes / "self");
        SetProcessFolder(processes.string());
    }
};

// All or nothing

TEST_F(TSaveSafetyTest, WhenPuttingTheOldBytesBackFailsTooTheBoxSaysWhatTheFileHolds) {
    struct TFault {
        const char* Name;
        TFaults::TCall Call;
        bool Partly; // the file keeps half of the change
        const char* Said;
    };
    const std::vector<TFault> faults{
        // Nothing reached the file: the editor looks and says the plain failure.
        {"every write fails", TFaults::Write, false, WriteFailed},
        {"half of the write, then every write fails", TFaults::ShortWrite, true, WriteFailedPartly},
        // The old bytes went back, but no flush says they are on the disk.
        {"every flush fails", TFaults::Flush, false, WriteFailedPartly},
    };
    for (const auto& fault : faults) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << command.Name << ", " << fault.Name);
            const auto path = Open(StandardSave());
            command.Prepare();
            RunWith(fault.Call, 1, true, [&] { Click(command.Button()); });
            EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {fault.Said, 16}}));
            const TBytes partly =
                fault.Partly
                    ? FirstHalf(StandardSave(), command.Apply(StandardSave()), command.Span)
                    : StandardSave();
            ASSERT_EQ(ReadFile(path), partly);

            // The areas kept the old blocks; where the file holds part of the change, the retry
            // finds that out and shows what the file holds instead of writing over it.
            Boxes->Calls.clear();
            command.Prepare();
            Click(command.Button());
            if (!fault.Partly) {
                EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {command.Done, 64}}));
                EXPECT_EQ(ReadFile(path), command.Apply(StandardSave()));
            } else {
                ASSERT_NE(partly, StandardSave());
                EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {ChangedOutside, 16}}));
                EXPECT_EQ(ReadFile(path), partly);
                ExpectMemoryHolds(partly);
            }
        }
    }
}

TEST_F(TSaveSafetyTest, AFailedCloseKeepsTheChangeThatIsOnTheDiskAndSaysSo) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        RunWith(TFaults::Close, 1, false, [&] { Click(command.Button()); });
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {CloseFailed, 48}}));
        const TBytes after = ReadFile(path);
        EXPECT_EQ(after, command.Apply(StandardSave()));
        ExpectMemoryHolds(after);
        if (command.Button() == Window->Button7) {
            EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1}));
        }
        EXPECT_TRUE(qt::Widget(*Window->Button8)->isEnabled());
    }
}

TEST_F(TSaveSafetyTest, AFailedUndoLeavesTheChangeInPlaceAndCanBeTriedAgain) {
    struct TFault {
        const char* Name;
        TFaults::TCall Call;
        int At;
    };
    const std::vector<TFault> faults{{"the write", TFaults::Write, 1},
                                     {"the write, after half of it", TFaults::ShortWrite, 1},
                                     {"flush", TFaults::Flush, 1},
                                     {"close", TFaults::Close, 1}};
    for (const auto& fault : faults) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << fault.Name << ", " << command.Name);
            const auto path = Open(StandardSave());
            command.Prepare();
            Click(command.Button());
            const TBytes changed = ReadFile(path);
            ASSERT_EQ(changed, command.Apply(StandardSave()));
            Boxes->Calls.clear();
            RunWith(fault.Call, fault.At, false, [&] { Click(qt::Widget(*Window->Button8)); });
            if (fault.Call == TFaults::Close) {
                EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {CloseFailed, 48}}));
                EXPECT_EQ(ReadFile(path), StandardSave());
                EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
                continue;
            }
            EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {WriteFailed, 16}}));
            EXPECT_EQ(ReadFile(path), changed);
            ExpectMemoryHolds(changed);
            EXPECT_TRUE(qt::Widget(*Window->Button8)->isEnabled());

            Boxes->Calls.clear();
            Click(qt::Widget(*Window->Button8));
            EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {UndoDone, 64}}));
            EXPECT_EQ(ReadFile(path), StandardSave());
        }
    }
}

TEST_F(TSaveSafetyTest, InterruptedAndShortCallsAreMadeAgainAndChangeNothing) {
    static bool interrupt = false;
    struct TVariant {
        const char* Name;
        TFileCalls Calls;
    };
    TFileCalls every = SystemFileCalls();
    // Every call is interrupted once before it goes through.
    every.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        return (interrupt = !interrupt) ? TIoResult{TIoStatus::Interrupted, 0}
                                        : SystemFileCalls().ReadAt(fd, b, n, o);
    };
    every.WriteAt = [](int fd, const void* b, std::size_t n, std::int64_t o) {
        return (interrupt = !interrupt) ? TIoResult{TIoStatus::Interrupted, 0}
                                        : SystemFileCalls().WriteAt(fd, b, n, o);
    };
    every.Flush = [](int fd) {
        return (interrupt = !interrupt) ? TIoStatus::Interrupted : SystemFileCalls().Flush(fd);
    };
    every.Close = [](int fd) {
        SystemFileCalls().Close(fd);
        return TIoStatus::Interrupted;
    };
    TFileCalls shortOnes = SystemFileCalls();
    shortOnes.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        return SystemFileCalls().ReadAt(fd, b, (n + 1) / 2, o);
    };
    shortOnes.WriteAt = [](int fd, const void* b, std::size_t n, std::int64_t o) {
        return SystemFileCalls().WriteAt(fd, b, (n + 1) / 2, o);
    };
    for (const auto& variant : {TVariant{"interrupted", every}, TVariant{"short", shortOnes}}) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << variant.Name << ", " << command.Name);
            const auto path = Open(StandardSave());
            command.Prepare();
            TFileCallsGuard guard(variant.Calls);
            Click(command.Button());
            EXPECT_EQ(ReadFile(path), command.Apply(StandardSave()));
            Click(qt::Widget(*Window->Button8));
            EXPECT_EQ(
                Shown(),
                (TBoxes{{command.Ask, 33}, {command.Done, 64}, {UndoAsk, 33}, {UndoDone, 64}}));
            EXPECT_EQ(ReadFile(path), StandardSave());
        }
    }
}

// Never a stale copy written back

TEST_F(TSaveSafetyTest, BytesOutsideTheRegionsMayChangeAndComeBackAsTheFileHoldsThem) {
    // Before the header, between the regions (inside the commands' spans too) and after the
    // loans: bytes the editor neither shows nor writes.
    const std::vector<std::size_t> outside{0, 100, 4770, 5050, 5100, 6200, 6300, 8000};
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        TBytes changed = StandardSave();
        for (const std::size_t at : outside)
            changed[at] ^= 0x5A;
        WriteFile(path, changed);
        Click(command.Button());
        EXPECT_EQ(Shown(), (TBoxes{{command.Ask, 33}, {command.Done, 64}}));
        EXPECT_EQ(ReadFile(path), command.Apply(changed));

        // The undo puts back what the file held, the game's bytes included.
        Click(qt::Widget(*Window->Button8));
        EXPECT_EQ(ReadFile(path), changed);
    }
}

TEST_F(TSaveSafetyTest, ATruncatedSaveIsNeverWrittenNorLengthened) {
    for (const bool undo : {false, true}) {
        for (const auto& command : Commands()) {
            SCOPED_TRACE(testing::Message() << command.Name << (undo ? ", undo" : ""));
            const auto path = Open(StandardSave());
            command.Prepare();
            if (undo) {
                Click(command.Button());
                Boxes->Calls.clear();
            }
            const TBytes before = ReadFile(path);
            std::filesystem::resize_file(path, 6271);
            Click(undo ? Window->Button8 : command.Button());
            EXPECT_EQ(Shown(), (TBoxes{{undo ? UndoAsk : command.Ask, 33},
                                       {ChangedOutside, 16},
                                       {ReadFailed, 16}}));
            EXPECT_EQ(ReadFile(path), Slice(before, 0, 6271));
            EXPECT_FALSE(SaveSelected());
            EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
        }
    }
}

// Undo

TEST_F(TSaveSafetyTest, EachCommandCanBeTakenBackAndTheWindowShowsWhatCameBack) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
        command.Prepare();
        Click(command.Button());
        EXPECT_TRUE(qt::Widget(*Window->Button8)->isEnabled());
        Boxes->Calls.clear();
        Click(qt::Widget(*Window->Button8));
        EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {UndoDone, 64}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
        ExpectMemoryHolds(StandardSave());
        EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
        if (command.Button() == Window->Button4) {
            EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("1000"));
        }
        if (command.Button() == Window->Button6) {
            EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("2"));
        }
        EXPECT_EQ(LoanRowSlots(), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(TSaveSafetyTest, AFailedCommandLeavesNothingToUndoAndARefusedOneForgetsTheHistory) {
    {
        SCOPED_TRACE("failed");
        const auto path = Open(StandardSave());
        Commands()[0].Prepare();
        Click(qt::Widget(*Window->Button4));
        const TBytes funded = ReadFile(path);
        TypeInto(qt::Widget(*Window->CSpinEdit2), "4321");
        RunWith(TFaults::Write, 1, false, [&] { Click(qt::Widget(*Window->Button6)); });
        Boxes->Calls.clear();
        Click(qt::Widget(*Window->Button8));
        EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {UndoDone, 64}}));
        EXPECT_EQ(ReadFile(path), StandardSave()) << "the funds came back, nothing else moved";
        ASSERT_NE(funded, StandardSave());
    }
    {
        SCOPED_TRACE("refused");
        const auto path = Open(StandardSave());
        Click(qt::Widget(*Window->Button4));
        TBytes changed = ReadFile(path);
        PutI16(changed, HoldingsAt + 10, 7);
        WriteFile(path, changed);
        Click(qt::Widget(*Window->Button6));
        EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
        EXPECT_EQ(ReadFile(path), changed);
    }
}

TEST_F(TSaveSafetyTest, AnUndoOverWhatAnotherProgramWroteSinceWritesNothing) {
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        Click(command.Button());
        // The game saves: the first byte the command wrote is not what it wrote any more.
        TBytes changed = ReadFile(path);
        changed[command.Set.front().First] ^= 0x40;
        WriteFile(path, changed);
        Boxes->Calls.clear();
        Click(qt::Widget(*Window->Button8));
        EXPECT_EQ(Shown(), (TBoxes{{UndoAsk, 33}, {ChangedOutside, 16}}));
        EXPECT_EQ(ReadFile(path), changed);
        ExpectMemoryHolds(changed);
        EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
    }
}

TEST_F(TSaveSafetyTest, UndoKeepsTheGuardsOfTheOtherCommands) {
    const auto path = Open(StandardSave());
    EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled());
    EXPECT_FALSE(PressCtrlZ());

    Click(qt::Widget(*Window->Button4));
    Choose(path);
    EXPECT_FALSE(qt::Widget(*Window->Button8)->isEnabled())
        << "choosing a save forgets the history";

    struct TWait {
        const char* Name;
        std::function<void()> During;
        TBoxes Boxes;
    };
    const std::vector<TWait> waits{
        {"a save chosen", [&] { Choose(path); }, {{UndoAsk, 33}, {HistoryChanged, 48}}},
        {"another command",
         [&] { Click(qt::Widget(*Window->Button4)); },
         {{UndoAsk, 33}, {FundsAsk, 33}, {FundsDone, 64}, {HistoryChanged, 48}}},
        {"the window closed", [&] { qt::Widget(*Window)->close(); }, {{UndoAsk, 33}}},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.Name);
        Open(StandardSave());
        TypeInto(qt::Widget(*Window->CSpinEdit1), "777");
        Click(qt::Widget(*Window->Button4));
        const TBytes before = ReadFile(path);
        Boxes->Calls.clear();
        Boxes->Answer(IDOK, wait.During);
        Click(qt::Widget(*Window->Button8));
        EXPECT_EQ(Shown(), wait.Boxes);
        EXPECT_EQ(ReadFile(path), before);
    }
}

// The game is running

TEST_F(TSaveSafetyTest, WhileTheGameRunsEveryWritingCommandWarnsBeforeItsQuestion) {
    GameRegisteredAndRunning({"C:\\KZ3\\KZ3.EXE"});
    for (const auto& command : Commands()) {
        SCOPED_TRACE(command.Name);
        const auto path = Open(StandardSave());
        command.Prepare();
        Click(command.Button());
        Click(qt::Widget(*Window->Button8));
        EXPECT_EQ(Shown(), (TBoxes{{GameRunning, 48},
                                   {command.Ask, 33},
                                   {command.Done, 64},
                                   {GameRunning, 48},
                                   {UndoAsk, 33},
                                   {UndoDone, 64}}));
        EXPECT_EQ(ReadFile(path), StandardSave());
    }
}

TEST_F(TSaveSafetyTest, TheGameIsKnownByItsProgramAsWineShowsIt) {
    const std::vector<std::pair<std::vector<std::string>, bool>> cases{
        {{"C:\\KZ3\\KZ3.EXE"}, true},
        {{"c:\\kz3\\kz3.exe"}, true},
        {{"C:/KZ3/KZ3.EXE"}, true},
        {{std::string("/home/p/.wine/drive_c/KZ3/KZ3.EXE\0-x", 36)}, true},
        {{"kz3.exe"}, true},
        {{"D:\\KZ3\\KZ3.EXE"}, false},
        {{"C:\\KZ3\\KZ4.EXE"}, false},
        {{"/usr/bin/KZ3.EXE.old", "C:\\windows\\system32\\winedevice.exe"}, false},
        {{}, false},
    };
    for (const auto& [programs, warned] : cases) {
        SCOPED_TRACE(programs.empty() ? std::string("none") : programs.front());
        GameRegisteredAndRunning(programs);
        Open(StandardSave());
        Click(qt::Widget(*Window->Button4));
        EXPECT_EQ(Shown().front() == (TBox{GameRunning, 48}), warned);
    }
}

TEST_F(TSaveSafetyTest, WithoutARegisteredGameNothingIsSaid) {
    GameRegisteredAndRunning({"C:\\KZ3\\KZ3.EXE"});
    std::filesystem::remove(Prefix / "system.reg");
    const auto path = Open(StandardSave());
    Click(qt::Widget(*Window->Button4));
    EXPECT_EQ(Shown(), (TBoxes{{FundsAsk, 33}, {FundsDone, 64}}));
}

} // namespace
