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
    EXPECT_EQ(Totals.StockValue.get(), 0) << "never read from the file";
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
            EXPECT_EQ(Boxes.Calls[0].Text, QString::fromUtf8("ファイルのオープンに失敗しました。"));
            EXPECT_EQ(Boxes.Calls[0].Title, QString::fromUtf8("カザミドリ３ Editor"));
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

TEST_F(TSaveStateTest, EachWriteSetChangesExactlyItsBytes) {
    ASSERT_TRUE(AllocWorkAreas());
    const TBytes before = RandomBytes(9000, 7);
    const auto path = Folder / "AV1.DAT";

    struct TCase {
        const char* Name;
        bool (*Write)(TSaveFile&);
        std::vector<TRange> Ranges;
    };
    const std::vector<TCase> cases{
        {"funds", WriteFunds, {{5044, 5048}}},
        {"shares", WriteShares, {{4688, 4760}, {5068, 5072}}},
        {"loans", WriteLoans, {{6232, 6272}, {4778, 4788}, {6188, 6192}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(path, before);
        Load(path);
        ASSERT_EQ(Result, TLoadResult::Loaded);
        // Change every byte the set carries, so a missed or misplaced write shows.
        std::memset(Holdings, 0xA5, 72);
        std::memset(LoanRates, 0xA5, 10);
        std::memset(Loans, 0xA5, 40);
        Totals.Funds.set(static_cast<std::int32_t>(0xA5A5A5A5));
        Totals.StockValue.set(static_cast<std::int32_t>(0xA5A5A5A5));
        Totals.DebtTotal.set(static_cast<std::int32_t>(0xA5A5A5A5));

        auto file = TSaveFile::OpenExisting(SavePath);
        ASSERT_TRUE(c.Write(file));
        ASSERT_TRUE(file.Close());

        const TBytes after = ReadFile(path);
        EXPECT_TRUE(SameOutside(before, after, c.Ranges));
        for (const auto& r : c.Ranges)
            for (std::size_t i = r.First; i < r.Last; ++i)
                ASSERT_EQ(after[i], 0xA5) << "byte " << i;
    }
}

TEST_F(TSaveStateTest, AFailingOrShortWriteIsReported) {
    ASSERT_TRUE(AllocWorkAreas());
    WriteFile(Folder / "AV1.DAT", TSaveBuilder().Bytes);
    Load(Folder / "AV1.DAT");
    ASSERT_EQ(Result, TLoadResult::Loaded);

    using TWriteAt = TIoResult (*)(int, const void*, std::size_t, std::int64_t);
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
        for (bool (*write)(TSaveFile&) : {WriteFunds, WriteShares, WriteLoans}) {
            auto file = TSaveFile::OpenExisting(SavePath);
            EXPECT_FALSE(write(file));
        }
    }
}

} // namespace
