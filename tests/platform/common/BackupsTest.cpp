// The copies' rules on every system, over its real calls in a folder of the test's own: what a
// killed run leaves, a clock behind the newest copy, a step that fails.

#include "Backups.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using backups::BackupCalls;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string Root;

class TBackups : public testing::Test {
protected:
    void SetUp() override {
        Root = Utf8(Folder / "backups");
        BackupCalls().Root = [] { return Root; };
        WriteFile(Folder / "AV1.DAT", {1});
    }
    void TearDown() override { BackupCalls() = backups::SystemBackupCalls(); }

    std::string Save() const { return Utf8(Folder / "AV1.DAT"); }
    // The names in the save's folder of copies, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::u8path(backups::FolderOfSave(Save()))))
            names.push_back(Utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    TTempDir Folder;
};

TEST_F(TBackups, WhatAKilledRunLeftGoesAndANewCopyFollowsTheNewestWhateverTheClock) {
    ASSERT_EQ(backups::KeepCopy(Save(), {1}).Kept, backups::TKept::Made);
    const fs::path folder = fs::u8path(backups::FolderOfSave(Save()));
    WriteFile(folder / ".writing-0badf00d.tmp", {9});
    // A copy from a clock far ahead: the next one is named a millisecond after it.
    WriteFile(folder / "2999-12-31_23-59-59_998.bak", {2});
    const backups::TKeepResult kept = backups::KeepCopy(Save(), {3});
    ASSERT_EQ(kept.Kept, backups::TKept::Made);
    EXPECT_EQ(Utf8(fs::u8path(kept.Copy).filename()), "2999-12-31_23-59-59_999.bak");
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "2999-12-31_23-59-59_998.bak");
    EXPECT_EQ(names[2], "2999-12-31_23-59-59_999.bak");
    EXPECT_EQ(names[3], "path.txt");
    EXPECT_TRUE(ReadFile(folder / names[2]) == TBytes{3});
    EXPECT_EQ(backups::TimeOfCopy(kept.Copy), "2999-12-31 23:59:59 UTC");
    EXPECT_EQ(backups::TimeOfCopy(Utf8(folder / "path.txt")), "");
    // Equal to the newest: not made again.
    EXPECT_EQ(backups::KeepCopy(Save(), {3}).Kept, backups::TKept::SameAsNewest);
    EXPECT_EQ(Names().size(), 4u);
}

TEST_F(TBackups, AStepThatFailsLeavesNeitherACopyNorItsTemporaryName) {
    using TRename = bool (*)(const std::string&, const std::string&);
    // The folder and its path.txt first, so that only the copy's own steps fail below.
    ASSERT_EQ(backups::KeepCopy(Save(), {1}).Kept, backups::TKept::Made);
    const std::vector<std::string> before = Names();
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        BackupCalls() = backups::SystemBackupCalls();
        BackupCalls().Root = [] { return Root; };
        if (step == 0)
            // Half the bytes on the disk, then the write fails.
            BackupCalls().WriteFlushed = [](const std::string& path,
                                            const std::vector<std::uint8_t>& bytes) {
                backups::SystemBackupCalls().WriteFlushed(
                    path, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1));
                return false;
            };
        else
            BackupCalls().RenameNew =
                static_cast<TRename>([](const std::string&, const std::string&) { return false; });
        EXPECT_EQ(backups::KeepCopy(Save(), {4, 5}).Kept, backups::TKept::Failed);
        EXPECT_EQ(Names(), before);
    }
}

} // namespace
