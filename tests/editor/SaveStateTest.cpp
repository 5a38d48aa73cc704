// The process-wide save state: work areas, the load, the write sets and what counts as selected.

#include "BoxScript.h"
#include "EditorFixture.h"
#include "Heap.h"
#include "SaveLayout.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

using namespace savedata;

namespace {

// An allocator that records every request and release, and fails the n-th request (1-based).
struct THeapLog {
    static inline int FailAt = 0;
    static inline std::vector<std::size_t> Requests;
    static inline std::vector<void*> Released;

    static void* Alloc(std::size_t size) {
        Requests.push_back(size);
        if (static_cast<int>(Requests.size()) == FailAt)
            return nullptr;
        return std::malloc(size);
    }
    static void Free(void* block) {
        Released.push_back(block);
        std::free(block);
    }
};

class TSaveStateTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSaveState();
        THeapLog::FailAt = 0;
        THeapLog::Requests.clear();
        THeapLog::Released.clear();
        SetHeapFunctions(THeapLog::Alloc, THeapLog::Free);
    }
    void TearDown() override {
        ResetSaveState();
        SetHeapFunctions(nullptr, nullptr);
        FileCalls() = SystemFileCalls();
    }

    void Load(const std::filesystem::path& path) {
        SavePath = path.string();
        Result = ReadSaveBlocks();
    }

    std::vector<void*> Areas() const { return {Header, Stocks, Holdings, LoanRates, Loans}; }

    TTempDir Folder;
    TBoxScript Boxes;
    TLoadResult Result = TLoadResult::OpenFailed;
};

TEST_F(TSaveStateTest, AllocationFailingAtEachAreaKeepsTheEarlierOnesForRelease) {
    const std::vector<std::size_t> sizes{54, 936, 72, 10, 40};
    for (int failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE(failAt);
        ResetSaveState();
        THeapLog::Requests.clear();
        THeapLog::Released.clear();
        THeapLog::FailAt = failAt;

        EXPECT_FALSE(AllocWorkAreas());
        // Requested in order, exactly sized, none after the failing one.
        EXPECT_EQ(THeapLog::Requests,
                  std::vector<std::size_t>(sizes.begin(), sizes.begin() + failAt));
        const auto areas = Areas();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(areas[i] != nullptr, i < failAt - 1) << "area " << i;

        // Released in reverse order, the null ones passed over.
        std::vector<void*> expected;
        for (int i = failAt - 2; i >= 0; --i)
            expected.push_back(areas[i]);
        FreeWorkAreas();
        EXPECT_EQ(THeapLog::Released, expected);
        for (void* area : Areas())
            EXPECT_EQ(area, nullptr);
    }
}

TEST_F(TSaveStateTest, AllAreasObtainedAndReleasedInReverseOrder) {
    ASSERT_TRUE(AllocWorkAreas());
    const auto areas = Areas();
    FreeWorkAreas();
    EXPECT_EQ(THeapLog::Released,
              (std::vector<void*>{areas[4], areas[3], areas[2], areas[1], areas[0]}));
    FreeWorkAreas(); // all null now: nothing more is released
    EXPECT_EQ(THeapLog::Released.size(), 5u);
}

TEST_F(TSaveStateTest, LoadFillsEveryAreaFromItsOffset) {
    ASSERT_TRUE(AllocWorkAreas());
    const TBytes bytes = RandomBytes(7000, 42);
    WriteFile(Folder / "AV1.DAT", bytes);
    Load(Folder / "AV1.DAT");
    ASSERT_EQ(Result, TLoadResult::Loaded);
    EXPECT_TRUE(SaveSelected());
    EXPECT_EQ(std::memcmp(Header, &bytes[6], 54), 0);
    EXPECT_EQ(std::memcmp(Stocks, &bytes[3752], 936), 0);
    EXPECT_EQ(std::memcmp(Holdings, &bytes[4688], 72), 0);
    EXPECT_EQ(std::memcmp(LoanRates, &bytes[4778], 10), 0);
    EXPECT_EQ(std::memcmp(Loans, &bytes[6232], 40), 0);
    EXPECT_EQ(Totals.Funds.get(), GetI32(bytes, 5044));
    EXPECT_EQ(Totals.DebtTotal.get(), GetI32(bytes, 6188));
    EXPECT_EQ(Totals.StockValue.get(), GetI32(bytes, 5068));
    EXPECT_TRUE(Boxes.Calls.empty());
}

TEST_F(TSaveStateTest, ARefusedLoadChangesNothingAndLeavesNoSaveSelected) {
    ASSERT_TRUE(AllocWorkAreas());
    WriteFile(Folder / "AV1.DAT", TSaveBuilder(6272, 1).Funds(111).Bytes);
    Load(Folder / "AV1.DAT");
    ASSERT_EQ(Result, TLoadResult::Loaded);
    const TSaveHeader headerBefore = *Header;
    const TLoanEntry loanBefore = Loans[0];

    TBytes shortSave = TSaveBuilder(6272, 2).Funds(222).Bytes;
    shortSave.pop_back();
    WriteFile(Folder / "short.DAT", shortSave);
    WriteFile(Folder / "readonly.DAT", TSaveBuilder(6272, 3).Funds(333).Bytes);
    ::chmod((Folder / "readonly.DAT").c_str(), 0444);
    ::mkfifo((Folder / "fifo").c_str(), 0644);
    WriteFile(Folder / "empty.DAT", {});

    struct TCase {
        std::filesystem::path Path;
        TLoadResult Expected;
    };
    const std::vector<TCase> cases{
        {Folder / "missing.DAT", TLoadResult::OpenFailed},
        {Folder.Path(), TLoadResult::OpenFailed},
        {Folder / "fifo", TLoadResult::OpenFailed},
        {"/dev/zero", TLoadResult::OpenFailed},
        {Folder / "readonly.DAT", TLoadResult::OpenFailed},
        {Folder / "short.DAT", TLoadResult::ReadFailed},
        {Folder / "empty.DAT", TLoadResult::ReadFailed},
        {Folder / "AV1.DAT", TLoadResult::Loaded}, // the same save again, read anew
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.string());
        Boxes.Calls.clear();
        Load(c.Path);
        EXPECT_EQ(Result, c.Expected);
        EXPECT_EQ(SaveSelected(), c.Expected == TLoadResult::Loaded);
        EXPECT_EQ(std::memcmp(Header, &headerBefore, sizeof headerBefore), 0);
        EXPECT_EQ(std::memcmp(&Loans[0], &loanBefore, sizeof loanBefore), 0);
        EXPECT_EQ(Totals.Funds.get(), 111);
        if (c.Expected == TLoadResult::OpenFailed) {
            ASSERT_EQ(Boxes.Calls.size(), 1u);
            EXPECT_EQ(Boxes.Calls[0].Text, std::string("ファイルのオープンに失敗しました。"));
            EXPECT_EQ(Boxes.Calls[0].Title, std::string("カザミドリ３ Editor"));
            EXPECT_EQ(Boxes.Calls[0].Style, 16u);
        } else {
            EXPECT_TRUE(Boxes.Calls.empty()) << "the read failure is the window's to report";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "missing.DAT"));
}

TEST_F(TSaveStateTest, NothingIsSelectedBeforeTheFirstLoadOrAfterAFailedOne) {
    ASSERT_TRUE(AllocWorkAreas());
    EXPECT_FALSE(SaveSelected());
    WriteFile(Folder / "AV1.DAT", TSaveBuilder().Bytes);
    Load(Folder / "gone.DAT");
    EXPECT_FALSE(SaveSelected()) << "a path is set, but nothing was read from it";
    Load(Folder / "AV1.DAT");
    EXPECT_TRUE(SaveSelected());
    std::filesystem::remove(Folder / "AV1.DAT");
    Load(Folder / "AV1.DAT");
    EXPECT_FALSE(SaveSelected()) << "the same path, but its load failed";
}

TEST_F(TSaveStateTest, EachWriteSetChangesExactlyItsBytesAndMemoryTakesThem) {
    ASSERT_TRUE(AllocWorkAreas());
    const TBytes before = RandomBytes(9000, 7);
    const auto path = Folder / "AV1.DAT";

    struct TCase {
        const char* Name;
        TPatchStatus (*Write)(TSaveFile&);
        std::vector<TRange> Ranges;
    };
    const std::vector<TCase> cases{
        {"funds",
         [](TSaveFile& f) { return WriteFunds(f, static_cast<std::int32_t>(0xA5A5A5A5)); },
         {{5044, 5048}}},
        {"shares",
         [](TSaveFile& f) {
             return WriteShares(f, AllStocksIndex, static_cast<std::int16_t>(0xA5A5));
         },
         {{4688, 4760}, {5068, 5072}}},
        {"loans",
         [](TSaveFile& f) { return WriteLoans(f, 0); },
         {{6232, 6272}, {4778, 4788}, {6188, 6192}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(path, before);
        Load(path);
        ASSERT_EQ(Result, TLoadResult::Loaded);

        auto file = TSaveFile::OpenExisting(SavePath);
        ASSERT_EQ(c.Write(file), TPatchStatus::Done);
        EXPECT_FALSE(file.IsOpen());

        const TBytes after = ReadFile(path);
        EXPECT_TRUE(SameOutside(before, after, c.Ranges));
        EXPECT_NE(after, before);
        EXPECT_EQ(Slice(Holdings, 72), Slice(after, 4688, 72));
        EXPECT_EQ(Slice(LoanRates, 10), Slice(after, 4778, 10));
        EXPECT_EQ(Slice(Loans, 40), Slice(after, 6232, 40));
        EXPECT_EQ(Slice(&Totals.Funds, 4), Slice(after, 5044, 4));
        EXPECT_EQ(Slice(&Totals.DebtTotal, 4), Slice(after, 6188, 4));
        EXPECT_TRUE(CanUndo());
    }
}

TEST_F(TSaveStateTest, AFailingOrShortWriteLeavesFileAndMemoryAsTheyWere) {
    ASSERT_TRUE(AllocWorkAreas());
    const TBytes save = TSaveBuilder().Loan(0, 10, 1, 1, 1).Bytes;
    WriteFile(Folder / "AV1.DAT", save);
    Load(Folder / "AV1.DAT");
    ASSERT_EQ(Result, TLoadResult::Loaded);
    const TBytes memory = Slice(Loans, 40);

    using TWriteAt = TIoResult (*)(int, const void*, std::size_t, std::int64_t);
    // Every write fails, the one that puts the old bytes back too; nothing reaches the file, and
    // the editor, looking, finds the old bytes there.
    const std::vector<std::pair<const char*, TWriteAt>> faults{
        {"fails",
         [](int, const void*, std::size_t, std::int64_t) {
             return TIoResult{TIoStatus::Failed, 0};
         }},
        {"writes nothing",
         [](int, const void*, std::size_t, std::int64_t) {
             return TIoResult{TIoStatus::Done, 0};
         }},
    };
    for (const auto& [name, writeAt] : faults) {
        SCOPED_TRACE(name);
        FileCalls().WriteAt = writeAt;
        for (TPatchStatus (*write)(TSaveFile&) :
             {+[](TSaveFile& f) { return WriteFunds(f, 1); },
              +[](TSaveFile& f) { return WriteShares(f, 0, 1); },
              +[](TSaveFile& f) { return WriteLoans(f, 0); }}) {
            auto file = TSaveFile::OpenExisting(SavePath);
            EXPECT_EQ(write(file), TPatchStatus::Failed);
            EXPECT_EQ(ReadFile(Folder / "AV1.DAT"), save);
            EXPECT_EQ(Slice(Loans, 40), memory);
            EXPECT_EQ(Totals.Funds.get(), 1000);
            EXPECT_FALSE(CanUndo());
        }
    }
}

} // namespace
