#include "Kz3Save.h"

#include "Console.h"
#include "GameRegistration.h"
#include "Kz3SaveTexts.h"
#include "Licence.h"
#include "Paths.h"
#include "SaveBackups.h"
#include "SaveCommandLine.h"
#include "SavePatch.h"
#include "SaveReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

using namespace savedata;
using SaveTexts::Fill;
using TAction = TInvocation::TAction;

namespace {

// Why the open rule refused `name`, as far as the file system tells.
std::string WhyNotOpened(const std::string& name) {
    if (NamesALinkLoop(name))
        return SaveTexts::LinkLoop.Str();
    std::error_code error;
    const auto status = std::filesystem::status(FileSystemPath(name), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return SaveTexts::Missing.Str();
    if (status.type() == std::filesystem::file_type::directory)
        return SaveTexts::IsFolder.Str();
    if (!error && status.type() != std::filesystem::file_type::regular)
        return SaveTexts::NotRegular.Str();
    return SaveTexts::CannotOpen.Str();
}

// The same for show, which opens for reading only.
std::string WhyNotOpenedToRead(const std::string& name) {
    const std::string why = WhyNotOpened(name);
    return why == SaveTexts::CannotOpen.Str() ? SaveTexts::CannotOpenToRead.Str() : why;
}

std::string WhyNotRead(const std::string& name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FileSystemPath(name), error);
    if (!error && size < static_cast<std::uintmax_t>(MinimumFileSize))
        return Fill(SaveTexts::TooShort, {std::to_string(size)});
    return SaveTexts::ReadFailed.Str();
}

bool OutputLost(const TStreams& streams) {
    return streams.OutState() != TStreamState::Fine || streams.ErrState() != TStreamState::Fine;
}

// The status once the output is checked: a failed write makes it at least 1, said on standard
// error where that still works; a reader that went away is not told.
int Checked(TStreams& streams, int status) {
    if (streams.OutState() == TStreamState::Failed)
        streams.Err(SaveTexts::OutputFailed.Str());
    return OutputLost(streams) ? std::max(status, 1) : status;
}

class TRun {
public:
    TRun(const TInvocation& invocation, TStreams& streams, const std::function<bool()>& gameRuns)
        : Invocation(invocation), Streams(streams), GameRuns(gameRuns) {}

    int Files() {
        bool allDone = true;
        for (const std::string& name : Invocation.Files) {
            // What is done to a file after the output is lost could not be said.
            if (OutputLost(Streams))
                return 1;
            allDone = File(name) && allDone;
        }
        return allDone ? 0 : 1;
    }

private:
    bool Refuse(const std::string& name, const std::string& why) {
        Streams.Err(Fill(SaveTexts::FileLine, {Printable(name), why}));
        return false;
    }

    bool File(const std::string& name) {
        // The copies are found by the save's name alone: a save gone by mistake still has them.
        if (Invocation.Action == TAction::Backups) {
            Streams.Out(BackupsText(name));
            return true;
        }
        TSaveFile file;
        TSaveImage save;
        const bool show = Invocation.Action == TAction::Show;
        // The file stays open for the patch (ApplyPatch closes it).
        switch (LoadSaveImage(name, file, save, show ? TAccess::Read : TAccess::ReadWrite)) {
        case TLoadResult::OpenFailed:
            return Refuse(name, show ? WhyNotOpenedToRead(name) : WhyNotOpened(name));
        case TLoadResult::ReadFailed:
            return Refuse(name, WhyNotRead(name));
        case TLoadResult::Loaded:
            break;
        }
        if (show) {
            file.Close();
            if (Invocation.Json)
                Streams.Out(ShowJson(name, save));
            else
                Streams.Out((Shown++ > 0 ? std::string("\n") : std::string()) +=
                            ShowText(name, save));
            return true;
        }
        // A change is made once to each file, whichever names reach it (the same name twice, a
        // link): a second run would remove a second loan. Showing twice changes nothing.
        const std::optional<TFileIdentity> identity = IdentityOf(file);
        if (identity) {
            const auto earlier = std::find_if(Done.begin(), Done.end(),
                                              [&](const auto& d) { return d.first == *identity; });
            if (earlier != Done.end()) {
                file.Close();
                Streams.Out(Fill(
                    SaveTexts::Done,
                    {Printable(name), Fill(SaveTexts::SameFile, {Printable(earlier->second)})}));
                return true;
            }
        }
        const bool done = Change(name, file, save);
        if (done && identity)
            Done.emplace_back(*identity, name);
        return done;
    }

    bool Change(const std::string& name, TSaveFile& file, TSaveImage& save) {
        std::string change;
        TSavePatch patch;
        const std::int32_t valueBefore = save.Totals.StockValue.get();
        switch (Invocation.Action) {
        case TAction::SetCash:
            patch = FundsPatch(AreasOf(save), Invocation.Cash);
            change = Fill(SaveTexts::CashChange, {std::to_string(save.Totals.Funds.get()),
                                                  std::to_string(Invocation.Cash)});
            break;
        case TAction::SetShares: {
            patch = SharesPatch(AreasOf(save), Invocation.Stock, Invocation.Shares);
            const std::string valueAfter = std::to_string(StockValueWritten(patch));
            if (Invocation.Stock >= AllStocksIndex)
                change =
                    Fill(SaveTexts::AllSharesChange, {std::to_string(Invocation.Shares),
                                                      std::to_string(valueBefore), valueAfter});
            else
                change = Fill(SaveTexts::SharesChange,
                              {std::to_string(Invocation.Stock + 1) + " " +
                                   std::string(StockName(Invocation.Stock)),
                               std::to_string(save.Holdings[Invocation.Stock].get()),
                               std::to_string(Invocation.Shares), std::to_string(valueBefore),
                               valueAfter});
            break;
        }
        case TAction::RemoveLoan: {
            const TLoanEntry& loan = save.Loans[Invocation.Slot];
            // The window lists, and so removes, only slots that hold a loan.
            if (loan.Amount.get() < 1) {
                file.Close();
                return Refuse(name,
                              Fill(SaveTexts::EmptySlot, {std::to_string(Invocation.Slot + 1)}));
            }
            patch = LoanRemovalPatch(AreasOf(save), Invocation.Slot);
            change = Fill(SaveTexts::LoanChange,
                          {std::to_string(Invocation.Slot + 1),
                           DateText(loan.DueYear.get(), loan.DueMonth.get(), loan.DueDay.get()),
                           std::to_string(save.LoanRates[Invocation.Slot].get()),
                           Grouped(static_cast<long long>(loan.Amount.get()) * 10),
                           std::to_string(save.Totals.DebtTotal.get()),
                           std::to_string(DebtTotalWritten(patch))});
            break;
        }
        case TAction::Restore: {
            TRestorePlan plan = PlanRestore(Invocation.Copy, file, save);
            if (!plan.Problem.empty() || plan.Same) {
                file.Close();
                if (plan.Same)
                    Streams.Out(Fill(SaveTexts::RestoreSame,
                                     {Printable(name), Printable(Invocation.Copy)}));
                return plan.Same || Refuse(name, plan.Problem);
            }
            patch = std::move(plan.Patch);
            change = std::move(plan.Change);
            break;
        }
        default:
            file.Close();
            return false;
        }

        if (Invocation.DryRun) {
            file.Close();
            std::string text = Fill(SaveTexts::DryRun, {Printable(name), change});
            for (const TBlock& write : patch.Writes) {
                char offset[32];
                std::snprintf(offset, sizeof offset, "0x%llX",
                              static_cast<unsigned long long>(write.Region.Offset));
                text +=
                    Fill(SaveTexts::Block,
                         {std::to_string(write.Region.Size), std::to_string(write.Region.Offset),
                          offset, Hex(ExpectedBytes(patch, write.Region)), Hex(write.Bytes)});
            }
            Streams.Out(text);
            return true;
        }
        if (!Invocation.Force && GameIsRunning()) {
            file.Close();
            if (!GameReported)
                Streams.Err(SaveTexts::GameRunning.Str());
            GameReported = true;
            return false;
        }
        const std::string done = Fill(SaveTexts::Done, {Printable(name), change});
        switch (ApplyPatch(file, patch, CopyBeforeWrite(name, Invocation.NoBackup)).Status) {
        case TPatchStatus::Done:
            Streams.Out(done);
            return true;
        case TPatchStatus::CloseFailed:
            Streams.Out(done);
            Streams.Err(Fill(SaveTexts::FileLine, {Printable(name), SaveTexts::CloseFailed.Str()}));
            return true;
        case TPatchStatus::Changed:
            return Refuse(name, SaveTexts::ChangedMeanwhile.Str());
        case TPatchStatus::ReadFailed:
            return Refuse(name, SaveTexts::CheckReadFailed.Str());
        case TPatchStatus::Busy:
            return Refuse(name, SaveTexts::Busy.Str());
        case TPatchStatus::LockFailed:
            return Refuse(name, SaveTexts::LockFailed.Str());
        case TPatchStatus::Failed:
            return Refuse(name, SaveTexts::WriteFailed.Str());
        case TPatchStatus::PartlyWritten:
            return Refuse(name, SaveTexts::WriteFailedPartly.Str());
        case TPatchStatus::CopyFailed:
            return Refuse(name, CopyFailedText());
        }
        return false;
    }

    // What the file held where a block goes, as the patch expects it: every write lies inside
    // one of its expected blocks.
    static TBlockBytes ExpectedBytes(const TSavePatch& patch, TRegion region) {
        for (const TBlock& held : patch.Expected)
            if (held.Region.Offset <= region.Offset && region.End() <= held.Region.End()) {
                const auto from = held.Bytes.begin() + (region.Offset - held.Region.Offset);
                return TBlockBytes(from, from + static_cast<std::ptrdiff_t>(region.Size));
            }
        return {};
    }

    static std::int32_t I32Written(const TSavePatch& patch, TRegion region) {
        for (const TBlock& write : patch.Writes)
            if (write.Region == region && write.Bytes.size() == 4) {
                TLeI32 value;
                std::copy(write.Bytes.begin(), write.Bytes.end(), value.Bytes.begin());
                return value.get();
            }
        return 0;
    }
    static std::int32_t StockValueWritten(const TSavePatch& patch) {
        return I32Written(patch, StockValueRegion);
    }
    static std::int32_t DebtTotalWritten(const TSavePatch& patch) {
        return I32Written(patch, DebtTotalRegion);
    }

    // Asked once, when the first file is about to be written.
    bool GameIsRunning() {
        if (!GameRunning)
            GameRunning = GameRuns && GameRuns();
        return *GameRunning;
    }

    const TInvocation& Invocation;
    TStreams& Streams;
    const std::function<bool()>& GameRuns;
    std::optional<bool> GameRunning;
    bool GameReported = false;
    // The files this call has changed (or, in a dry run, would change), each with the name that
    // reached it first.
    std::vector<std::pair<TFileIdentity, std::string>> Done;
    int Shown = 0;
};

} // namespace

namespace {

int Run(const std::vector<std::optional<std::string>>& words, TStreams& streams,
        const std::function<bool()>& gameRuns) {
    const TInvocation invocation = ParseInvocation(words);
    // The option, else KZ3_LANGUAGE, else the system's, as the editor chooses.
    SetLanguage(ChooseLanguage(invocation.Language));
    switch (invocation.Action) {
    case TAction::Help:
        streams.Out(SaveTexts::Usage.Str() +
                    Fill(SaveTexts::UsageCopies, {SaveTexts::UsageCopiesWindowsFolder}));
        return 0;
    case TAction::Version:
        streams.Out(Fill(SaveTexts::VersionHead, {Kz3Version}) + Kz3Licence);
        return 0;
    case TAction::Refuse: {
        // The words it names as a terminal may show them.
        TRefusal refusal = *invocation.Refusal;
        for (std::string& word : refusal.Words)
            word = Printable(word);
        streams.Err(refusal.Line(SaveTexts::Program));
        return 2;
    }
    default:
        break;
    }
    return TRun(invocation, streams, gameRuns).Files();
}

} // namespace

int RunKz3Save(const std::vector<std::optional<std::string>>& words, TStreams& streams,
               const std::function<bool()>& gameRuns) {
    return Checked(streams, Run(words, streams, gameRuns));
}

int RunKz3Save(const std::vector<std::string>& arguments, TStreams& streams,
               const std::function<bool()>& gameRuns) {
    return RunKz3Save(std::vector<std::optional<std::string>>(arguments.begin(), arguments.end()),
                      streams, gameRuns);
}

bool GameRunsOnThisMachine() {
    return IsGameRunning(ReadGameRegistration());
}
