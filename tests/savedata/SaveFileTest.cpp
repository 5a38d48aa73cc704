// The save file on every system. What only one system has is in SaveFile<system>Test.cpp.

#include "SaveFile.h"
#include "SaveLayout.h"
#include "SavePatch.h"
#include "SystemFileTest.h"
#include "TestFiles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace savedata;
namespace fs = std::filesystem;

// An open that waits must fail the test, not hang the suite.
TSaveFile OpenWithin(const std::string& path) {
    using namespace std::chrono_literals;
    auto pending = std::async(std::launch::async, [path] { return TSaveFile::OpenExisting(path); });
    if (pending.wait_for(5s) == std::future_status::timeout) {
        ADD_FAILURE() << "opening " << path << " waited";
        const int release = ReleaseWaitingOpen(path);
        if (pending.wait_for(5s) == std::future_status::timeout) {
            std::fprintf(stderr, "opening %s still waits; giving up\n", path.c_str());
            std::_Exit(1);
        }
        if (release >= 0)
            CloseDescriptor(release);
    }
    return pending.get();
}

void PrintTo(const TRefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string RefusedCaseName(const testing::TestParamInfo<TRefusedCase>& info) {
    return info.param.Name;
}

namespace {

// The open rule

TEST_P(OpenExistingRefuses, AnythingButAWritableRegularFile) {
    TTempDir dir;
    const std::string path = GetParam().Make(dir);
    const bool existed = !path.empty() && fs::exists(fs::symlink_status(path));
    TBytes before;
    if (existed && fs::is_regular_file(path))
        before = ReadFile(path);

    TSaveFile file = OpenWithin(path);

    EXPECT_FALSE(file.IsOpen());
    EXPECT_LT(file.Descriptor(), 0);
    if (!path.empty()) {
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), existed) << "the open created " << path;
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(path), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SaveFile, OpenExistingRefuses,
    testing::Values(TRefusedCase{"EmptyPath", [](const TTempDir&) { return std::string(); }},
                    TRefusedCase{"Missing",
                                 [](const TTempDir& dir) { return (dir / "AV1.DAT").string(); }},
                    // Refused also for root, who could write it anyway.
                    TRefusedCase{"ReadOnly",
                                 [](const TTempDir& dir) {
                                     const fs::path path = dir / "AV1.DAT";
                                     WriteFile(path, TSaveBuilder().Bytes);
                                     fs::permissions(path, fs::perms::owner_read |
                                                               fs::perms::group_read |
                                                               fs::perms::others_read);
                                     return path.string();
                                 }},
                    TRefusedCase{"Folder",
                                 [](const TTempDir& dir) {
                                     fs::create_directory(dir / "AV1.DAT");
                                     return (dir / "AV1.DAT").string();
                                 }}),
    RefusedCaseName);

TEST(SaveFile, OpenNeitherTruncatesNorMovesThePosition) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    const TBytes bytes = RandomBytes(7000, 3);
    WriteFile(path, bytes);

    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(fs::file_size(path), bytes.size());
    EXPECT_EQ(PositionOf(file.Descriptor()), 0);
    TBytes first(16);
    ASSERT_EQ(ReadHere(file.Descriptor(), first.data(), first.size()), 16);
    EXPECT_EQ(first, Slice(bytes, 0, 16));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST(SaveFile, BlocksNeedAnOpenFile) {
    TSaveFile file;
    std::uint8_t byte = 0;
    EXPECT_FALSE(ReadBlock(file, 0, &byte, 1));
    EXPECT_FALSE(WriteBlock(file, 0, &byte, 1));
    EXPECT_TRUE(file.Close());
}

// Reading

struct TImageCase {
    std::size_t Size;
    bool Complete;
};

void PrintTo(const TImageCase& c, std::ostream* os) {
    *os << c.Size << " bytes";
}

class ReadSaveImageSizes : public testing::TestWithParam<TImageCase> {};

TEST_P(ReadSaveImageSizes, NeedsEveryByteUpToTheLastLoan) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    const TBytes bytes = RandomBytes(GetParam().Size, 11);
    WriteFile(path, bytes);

    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    TSaveImage image;
    ASSERT_EQ(ReadSaveImage(file, image), GetParam().Complete);
    if (!GetParam().Complete)
        return;

    // The layout's offsets and sizes, written out.
    EXPECT_EQ(BytesOf(image.Header), Slice(bytes, 6, 54));
    EXPECT_EQ(BytesOf(image.Stocks), Slice(bytes, 3752, 936));
    EXPECT_EQ(BytesOf(image.Holdings), Slice(bytes, 4688, 72));
    EXPECT_EQ(BytesOf(image.LoanRates), Slice(bytes, 4778, 10));
    EXPECT_EQ(BytesOf(image.Loans), Slice(bytes, 6232, 40));
    EXPECT_EQ(BytesOf(image.Totals.Funds), Slice(bytes, 5044, 4));
    EXPECT_EQ(BytesOf(image.Totals.StockValue), Slice(bytes, 5068, 4));
    EXPECT_EQ(BytesOf(image.Totals.DebtTotal), Slice(bytes, 6188, 4));
}

INSTANTIATE_TEST_SUITE_P(SaveFile, ReadSaveImageSizes,
                         testing::Values(TImageCase{0, false}, TImageCase{59, false},
                                         TImageCase{6271, false}, TImageCase{6272, true},
                                         TImageCase{9000, true}),
                         [](const testing::TestParamInfo<TImageCase>& info) {
                             return "Bytes" + std::to_string(info.param.Size);
                         });

// DOS and Windows text modes would turn these into something else, or stop at 0x1A.
const TBytes TextModeBytes = {0x0D, 0x0A, 0x1A, 0x00, 0x0A, 0x0D, 0x1A, 0x1A, 0x0D};

TEST(SaveFile, BlocksAreBinary) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    TBytes bytes = RandomBytes(7000, 5);
    std::copy(TextModeBytes.begin(), TextModeBytes.end(), bytes.begin() + FundsRegion.Offset);
    WriteFile(path, bytes);

    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    TBytes read(TextModeBytes.size());
    ASSERT_TRUE(ReadBlock(file, FundsRegion.Offset, read.data(), read.size()));
    EXPECT_EQ(read, TextModeBytes);

    ASSERT_TRUE(WriteBlock(file, LoansRegion.Offset, TextModeBytes.data(), TextModeBytes.size()));
    ASSERT_TRUE(file.Close());
    const TBytes after = ReadFile(path);
    EXPECT_TRUE(SameOutside(bytes, after, {{6232, 6232 + TextModeBytes.size()}}));
    EXPECT_EQ(Slice(after, LoansRegion.Offset, TextModeBytes.size()), TextModeBytes);
}

// The editor's write sets

struct TWriteSet {
    const char* Name;
    std::vector<TRegion> Blocks; // in the order the editor writes them
};

void PrintTo(const TWriteSet& c, std::ostream* os) {
    *os << c.Name;
}

class WriteSets : public testing::TestWithParam<TWriteSet> {};

TEST_P(WriteSets, ChangeOnlyTheirOwnBytes) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    const TBytes before = TSaveBuilder(7919, 21).Bytes;
    WriteFile(path, before);

    // Every byte written differs from the one there, so a block written short or shifted shows.
    TBytes expected = before;
    std::vector<TRange> ranges;
    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    for (const TRegion& block : GetParam().Blocks) {
        TBytes data = Slice(before, block.Offset, block.Size);
        for (auto& b : data)
            b = static_cast<std::uint8_t>(~b);
        ASSERT_TRUE(WriteBlock(file, block.Offset, data.data(), data.size()));
        std::copy(data.begin(), data.end(), expected.begin() + block.Offset);
        ranges.push_back(
            {static_cast<std::size_t>(block.Offset), static_cast<std::size_t>(block.End())});
    }
    ASSERT_TRUE(file.Close());

    const TBytes after = ReadFile(path);
    EXPECT_TRUE(SameOutside(before, after, ranges));
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    SaveFile, WriteSets,
    testing::Values(TWriteSet{"Funds", {FundsRegion}},
                    TWriteSet{"Shares", {HoldingsRegion, StockValueRegion}},
                    TWriteSet{"Loans", {LoansRegion, LoanRatesRegion, DebtTotalRegion}}),
    [](const testing::TestParamInfo<TWriteSet>& info) { return std::string(info.param.Name); });

// Failures through the seam

// A scripted system: each call takes the next step of its script and reports it; the real call
// does the moving, so whatever reaches the file is what the steps let through.
enum class TStep { All, OneByte, Nothing, Interrupted, Failed };

struct TCallLog {
    std::vector<TStep> Script;                               // steps past its end move everything
    std::vector<std::pair<std::int64_t, std::size_t>> Calls; // offset, size asked for
    TStep Next() {
        const std::size_t i = Calls.size() - 1;
        return i < Script.size() ? Script[i] : TStep::All;
    }
};
TCallLog Log;

template <typename TBuffer, typename TReal>
TIoResult Scripted(int fd, TBuffer buffer, std::size_t size, std::int64_t offset, TReal real) {
    Log.Calls.emplace_back(offset, size);
    switch (Log.Next()) {
    case TStep::All:
        return real(fd, buffer, size, offset);
    case TStep::OneByte:
        return real(fd, buffer, 1, offset);
    case TStep::Nothing:
        return {TIoStatus::Done, 0};
    case TStep::Interrupted:
        return {TIoStatus::Interrupted, 0};
    case TStep::Failed:
        break;
    }
    return {TIoStatus::Failed, 0};
}

TIoResult ScriptedWrite(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
    return Scripted(fd, buffer, size, offset, SystemFileCalls().WriteAt);
}
TIoResult ScriptedRead(int fd, void* buffer, std::size_t size, std::int64_t offset) {
    return Scripted(fd, buffer, size, offset, SystemFileCalls().ReadAt);
}
TIoStatus ScriptedFlush(int fd) {
    Log.Calls.emplace_back(-1, 0);
    switch (Log.Next()) {
    case TStep::Interrupted:
        return TIoStatus::Interrupted;
    case TStep::Failed:
        return TIoStatus::Failed;
    default:
        return SystemFileCalls().Flush(fd);
    }
}

struct TTransferCase {
    const char* Name;
    std::vector<TStep> Script;
    bool Complete;
    std::size_t Calls;
};

void PrintTo(const TTransferCase& c, std::ostream* os) {
    *os << c.Name;
}

const std::vector<TTransferCase> TransferCases{
    {"AllAtOnce", {TStep::All}, true, 1},
    {"Fails", {TStep::Failed}, false, 1},
    // A transfer of nothing would otherwise be asked for again for ever.
    {"MovesNothing", {TStep::Nothing}, false, 1},
    {"InterruptedThenAll", {TStep::Interrupted, TStep::Interrupted, TStep::All}, true, 3},
    {"ShortThenTheRest", {TStep::OneByte, TStep::OneByte, TStep::All}, true, 3},
    {"ShortThenFails", {TStep::OneByte, TStep::Failed}, false, 2},
};

class Transfers : public testing::TestWithParam<TTransferCase> {
protected:
    void SetUp() override {
        WriteFile(Path, Before);
        File = OpenWithin(Path.string());
        ASSERT_TRUE(File.IsOpen());
        Log = {};
        Log.Script = GetParam().Script;
    }
    // Each call is asked for the rest of the block, from where the one before stopped.
    void ExpectCallsFollowOn(TRegion block) {
        ASSERT_EQ(Log.Calls.size(), GetParam().Calls);
        std::size_t done = 0;
        for (std::size_t i = 0; i < Log.Calls.size(); ++i) {
            EXPECT_EQ(Log.Calls[i].first, block.Offset + static_cast<std::int64_t>(done));
            EXPECT_EQ(Log.Calls[i].second, block.Size - done);
            if (i < Log.Script.size() && Log.Script[i] == TStep::OneByte)
                ++done;
        }
    }

    TTempDir Dir;
    fs::path Path = Dir / "AV1.DAT";
    TBytes Before = TSaveBuilder().Bytes;
    TSaveFile File;
};

TEST_P(Transfers, WriteGoesOnUntilEveryByteIsWritten) {
    TFileCallsGuard guard({SystemFileCalls().ReadAt, ScriptedWrite, SystemFileCalls().Flush,
                           SystemFileCalls().Close, SystemFileCalls().Lock,
                           SystemFileCalls().Unlock});
    const TBytes data(HoldingsRegion.Size, 0x55);
    EXPECT_EQ(WriteBlock(File, HoldingsRegion.Offset, data.data(), data.size()),
              GetParam().Complete);
    ExpectCallsFollowOn(HoldingsRegion);
    ASSERT_TRUE(File.Close());
    if (GetParam().Complete) {
        EXPECT_EQ(Slice(ReadFile(Path), HoldingsRegion.Offset, HoldingsRegion.Size), data);
    }
    EXPECT_TRUE(SameOutside(Before, ReadFile(Path), {{4688, 4760}}));
}

TEST_P(Transfers, ReadGoesOnUntilEveryByteIsRead) {
    TFileCallsGuard guard({ScriptedRead, SystemFileCalls().WriteAt, SystemFileCalls().Flush,
                           SystemFileCalls().Close, SystemFileCalls().Lock,
                           SystemFileCalls().Unlock});
    TBytes data(HoldingsRegion.Size, 0);
    EXPECT_EQ(ReadBlock(File, HoldingsRegion.Offset, data.data(), data.size()),
              GetParam().Complete);
    ExpectCallsFollowOn(HoldingsRegion);
    if (GetParam().Complete) {
        EXPECT_EQ(data, Slice(Before, HoldingsRegion.Offset, HoldingsRegion.Size));
    }
}

INSTANTIATE_TEST_SUITE_P(SaveFile, Transfers, testing::ValuesIn(TransferCases),
                         [](const testing::TestParamInfo<TTransferCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(SaveFile, ReadingPastTheEndIsIncomplete) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    WriteFile(path, RandomBytes(6250, 4));
    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    TBytes loans(LoansRegion.Size);
    EXPECT_FALSE(ReadBlock(file, LoansRegion.Offset, loans.data(), loans.size()));
}

TEST(SaveFile, FlushIsTriedAgainWhenInterruptedAndReportsAFailure) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    WriteFile(path, TSaveBuilder().Bytes);
    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    TFileCallsGuard guard({SystemFileCalls().ReadAt, SystemFileCalls().WriteAt, ScriptedFlush,
                           SystemFileCalls().Close, SystemFileCalls().Lock,
                           SystemFileCalls().Unlock});

    Log = {};
    Log.Script = {TStep::Interrupted, TStep::Interrupted, TStep::All};
    EXPECT_TRUE(FlushFile(file));
    EXPECT_EQ(Log.Calls.size(), 3u);

    Log = {};
    Log.Script = {TStep::Interrupted, TStep::Failed};
    EXPECT_FALSE(FlushFile(file));
    EXPECT_EQ(Log.Calls.size(), 2u);

    TSaveFile closed;
    EXPECT_FALSE(FlushFile(closed));
}

std::vector<int> ClosedFds;

TIoStatus CloseAnswer = TIoStatus::Done;

// Really closes, so nothing leaks, and then reports as asked.
TIoStatus FakeClose(int fd) {
    ClosedFds.push_back(fd);
    CloseDescriptor(fd);
    return CloseAnswer;
}

TFileCalls WithFakeClose() {
    TFileCalls calls = SystemFileCalls();
    calls.Close = FakeClose;
    return calls;
}

TEST(SaveFile, FailedCloseIsReportedAndNotRepeated) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    WriteFile(path, TSaveBuilder().Bytes);
    ClosedFds.clear();
    CloseAnswer = TIoStatus::Failed;
    TFileCallsGuard guard(WithFakeClose());

    int reused = -1;
    {
        TSaveFile file = OpenWithin(path.string());
        ASSERT_TRUE(file.IsOpen());
        const int fd = file.Descriptor();
        EXPECT_FALSE(file.Close());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.Close());
        // The number is free again and goes to the next open; a second close would hit that.
        reused = OpenForReading(path.string());
        ASSERT_EQ(reused, fd);
    }
    EXPECT_EQ(ClosedFds.size(), 1u);
    EXPECT_TRUE(IsOpenDescriptor(reused)) << "descriptor closed a second time";
    CloseDescriptor(reused);
}

TEST(SaveFile, MovedFilesCloseEachDescriptorOnce) {
    TTempDir dir;
    WriteFile(dir / "AV1.DAT", TSaveBuilder().Bytes);
    WriteFile(dir / "AV2.DAT", TSaveBuilder().Bytes);
    ClosedFds.clear();
    CloseAnswer = TIoStatus::Done;
    TFileCallsGuard guard(WithFakeClose());

    int first = -1;
    int second = -1;
    {
        TSaveFile a = OpenWithin((dir / "AV1.DAT").string());
        first = a.Descriptor();
        TSaveFile b = std::move(a);
        EXPECT_FALSE(a.IsOpen());
        EXPECT_EQ(b.Descriptor(), first);

        TSaveFile c = OpenWithin((dir / "AV2.DAT").string());
        second = c.Descriptor();
        c = std::move(b);
        EXPECT_EQ(ClosedFds, std::vector<int>{second});
        EXPECT_EQ(c.Descriptor(), first);
    }
    EXPECT_EQ(ClosedFds, (std::vector<int>{second, first}));
}

// Linux releases the descriptor also when close is interrupted; what was written had been flushed.
// (Windows has no interrupted close; the rule is the same code on both.)
TEST(SaveFile, AnInterruptedCloseHasClosed) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    WriteFile(path, TSaveBuilder().Bytes);
    ClosedFds.clear();
    CloseAnswer = TIoStatus::Interrupted;
    TFileCallsGuard guard(WithFakeClose());
    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ClosedFds.size(), 1u);
}

// The writers' lock keeps out only writers that take it. The game takes none: it reads and
// writes its save while a command holds the lock. (Windows documents that a lock on the save's
// own bytes fails other handles' reads and writes of them; Wine does not enforce that, so under
// Wine this passes either way.)
fs::path Outsider;
bool OutsiderRead = false, OutsiderWrote = false;

TEST(SaveFile, WhileACommandHoldsTheLockAProgramThatTakesNoneReadsAndWrites) {
    TTempDir dir;
    Outsider = dir / "AV1.DAT";
    TBytes save = TSaveBuilder().Funds(1000).Bytes;
    save[0] = 0x11;
    WriteFile(Outsider, save);
    TSaveFile file = OpenWithin(Outsider.string());
    ASSERT_TRUE(file.IsOpen());
    TSaveImage image;
    ASSERT_TRUE(ReadSaveImage(file, image));

    TFileCalls calls = SystemFileCalls();
    // The check's read comes after the lock is taken.
    calls.ReadAt = [](int fd, void* b, std::size_t n, std::int64_t o) {
        std::fstream other(Outsider, std::ios::in | std::ios::out | std::ios::binary);
        char first = 0;
        OutsiderRead = other.read(&first, 1) && first == 0x11;
        other.seekp(0);
        OutsiderWrote = other.write("\x22", 1) && other.flush();
        return SystemFileCalls().ReadAt(fd, b, n, o);
    };
    TFileCallsGuard guard(calls);
    EXPECT_EQ(ApplyPatch(file, FundsPatch(AreasOf(image), 777)).Status, TPatchStatus::Done);
    EXPECT_TRUE(OutsiderRead);
    EXPECT_TRUE(OutsiderWrote);
    TBytes expected = save;
    expected[0] = 0x22;
    PutI32(expected, 5044, 777);
    EXPECT_EQ(ReadFile(Outsider), expected);
}

} // namespace
