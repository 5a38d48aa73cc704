/*
 * Ties the backup store to save files: a hook that stores a copy before a write, texts about the
 * copies, and a plan for putting one back. Listing and restoring both read a copy's bytes and
 * decode them with ImageOfBytes, so one that does not decode is reported, not used. PlanRestore
 * only builds a patch and its description; it writes nothing itself.
 */
#include "SaveBackups.h"

#include "Backups.h"
#include "Kz3SaveTexts.h"
#include "SaveReport.h"

using namespace savedata;
using SaveTexts::Fill;

namespace {

std::string FolderText(const std::string& name) {
    const std::string folder = backups::FolderOfSave(name);
    return folder.empty() ? SaveTexts::NoBackupFolder.Str() : Printable(folder);
}

std::string DateOf(const TSaveImage& save) {
    return DateText(save.Header.Year.get(), save.Header.Month.get(), save.Header.Day.get());
}

} // namespace

TBeforeWrite CopyBeforeWrite(const std::string& name, bool noBackup) {
    if (noBackup || !backups::CopiesWantedByEnvironment())
        return {};
    // Captures `name` by value, since the hook runs after this call has returned. It yields false
    // when the file cannot be read or the copy fails; any other KeepCopy result counts as success.
    return [name](TSaveFile& file) {
        std::vector<std::uint8_t> bytes;
        return ReadAll(file, bytes) &&
               backups::KeepCopy(name, bytes).Kept != backups::TKept::Failed;
    };
}

std::string CopyFailedText() {
    const std::string root = backups::BackupRoot();
    return Fill(SaveTexts::CopyFailed,
                {root.empty() ? SaveTexts::NoBackupFolder.Str() : Printable(root)});
}

std::string BackupsText(const std::string& name) {
    const std::vector<std::string> copies = backups::CopiesOfSave(name);
    if (copies.empty())
        return Fill(SaveTexts::BackupsNone, {Printable(name), FolderText(name)});
    std::string text = Fill(SaveTexts::BackupsHead,
                            {Printable(name), std::to_string(copies.size()), FolderText(name)});
    for (const std::string& copy : copies) {
        // Fresh for each copy, so nothing decoded from one shows up in the next one's line.
        std::vector<std::uint8_t> bytes;
        TSaveImage save;
        const std::string time = backups::TimeOfCopy(copy);
        // A bad copy gets its own line and the listing goes on.
        if (!backups::BackupCalls().ReadAll(copy, bytes) || !ImageOfBytes(bytes, save)) {
            text += Fill(SaveTexts::BackupUnreadable, {time, Printable(copy)});
            continue;
        }
        int loans = 0;
        long long owed = 0;
        for (const TLoanEntry& loan : save.Loans)
            if (loan.Amount.get() > 0) {
                ++loans;
                // Widened before multiplying: an amount of 2147483647 is 21474836470 yen, too much
                // for 32 bits.
                owed += static_cast<long long>(loan.Amount.get()) * 10;
            }
        text +=
            Fill(SaveTexts::BackupLine, {time, DateOf(save), Printable(NameOf(save.Header)),
                                         std::to_string(save.Totals.Funds.get()),
                                         std::to_string(loans), Grouped(owed), Printable(copy)});
    }
    return text;
}

// The first check that fails sets Problem and returns with an empty patch.
TRestorePlan PlanRestore(const std::string& copyName, TSaveFile& file, TSaveImage& save) {
    TRestorePlan plan;
    std::vector<std::uint8_t> copy, now;
    TSaveImage copied;
    if (!backups::BackupCalls().ReadAll(copyName, copy)) {
        plan.Problem = Fill(SaveTexts::CopyUnreadable, {Printable(copyName)});
        return plan;
    }
    if (!ImageOfBytes(copy, copied)) {
        plan.Problem =
            Fill(SaveTexts::CopyTooShort, {Printable(copyName), std::to_string(copy.size())});
        return plan;
    }
    if (!ReadAll(file, now)) {
        plan.Problem = SaveTexts::ReadFailed.Str();
        return plan;
    }
    // A patch never lengthens or cuts a file; a copy of another length is of another save, or
    // of one the game has since rewritten in another shape. Either way not ours to force.
    if (copy.size() != now.size()) {
        plan.Problem =
            Fill(SaveTexts::CopyOtherLength,
                 {Printable(copyName), std::to_string(copy.size()), std::to_string(now.size())});
        return plan;
    }
    // Trims the equal bytes from both ends. With copy ABCDE and file AXCYE, first stops at 1 and
    // last at 4, so BCD is written, the unchanged C included.
    std::size_t first = 0, last = copy.size();
    while (first < last && copy[first] == now[first])
        ++first;
    // The bound `last > first` keeps the ends from crossing; equal files, empty ones too, end with
    // first == last.
    while (last > first && copy[last - 1] == now[last - 1])
        --last;
    if (first == last) {
        plan.Same = true;
        return plan;
    }
    const auto at = [](std::size_t offset) { return static_cast<std::int64_t>(offset); };
    // Expects the whole file, not just the written range, so a change outside that range counts
    // too.
    plan.Patch.Expected.push_back({{0, now.size()}, now});
    plan.Patch.Writes.push_back({{at(first), last - first},
                                 TBlockBytes(copy.begin() + at(first), copy.begin() + at(last))});
    plan.Change =
        Fill(SaveTexts::RestoreChange,
             {Printable(copyName), std::to_string(last - first), DateOf(save), DateOf(copied),
              std::to_string(save.Totals.Funds.get()), std::to_string(copied.Totals.Funds.get())});
    return plan;
}
