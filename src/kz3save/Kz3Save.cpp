#include "Kz3Save.h"

#include "Console.h"
#include "GameRegistration.h"
#include "Kz3SaveTexts.h"
#include "Licence.h"
#include "SaveAccess.h"
#include "SaveBackups.h"
#include "SaveCommandLine.h"
#include "SaveReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

using namespace savedata;
using SaveTexts::Fill;
using TAction = TInvocation::TAction;

namespace {

// Why the open rule refused `name`, as far as the file system tells.
std::string WhyNotOpened(const std::string& name) {
    std::error_code error;
    const auto status = std::filesystem::status(NativePath(name), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return SaveTexts::Missing.Str();
    if (status.type() == std::filesystem::file_type::directory)
        return SaveTexts::IsFolder.Str();
    if (!error && status.type() != std::filesystem::file_type::regular)
        return SaveTexts::NotRegular.Str();
    return SaveTexts::CannotOpen.Str();
}

std::string WhyNotRead(const std::string& name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(NativePath(name), error);
    if (!error && size < static_cast<std::uintmax_t>(MinimumFileSize))
        return Fill(SaveTexts::TooShort, {std::to_string(size)});
    return SaveTexts::ReadFailed.Str();
}

class TRun {
public:
    TRun(const TInvocation& invocation, TStreams& streams, const std::function<bool()>& gameRuns)
        : Invocation(invocation), Streams(streams), GameRuns(gameRuns) {}

    int Files() {
        bool allDone = true;
        for (const std::string& name : Invocation.Files)
            allDone = File(name) && allDone;
        return allDone ? 0 : 1;
    }

private:
    bool Refuse(const std::string& name, const std::string& why) {
        Streams.Err(Fill(SaveTexts::FileLine, {name, why}));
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
        switch (LoadSave(name, file, save)) {
        case TLoadResult::OpenFailed:
            return Refuse(name, WhyNotOpened(name));
        case TLoadResult::ReadFailed:
            return Refuse(name, WhyNotRead(name));
        case TLoadResult::Loaded:
            break;
        }
        if (Invocation.Action == TAction::Show) {
            file.Close();
            if (Invocation.Json)
                Streams.Out(ShowJson(name, save));
            else
                Streams.Out((Shown++ > 0 ? "\n" : "") + ShowText(name, save));
            return true;
        }
        return Change(name, file, save);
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
                    Streams.Out(Fill(SaveTexts::RestoreSame, {name, Invocation.Copy}));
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
            std::string text = Fill(SaveTexts::DryRun, {name, change});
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
        const std::string done = Fill(SaveTexts::Done, {name, change});
        switch (ApplyPatch(file, patch, CopyBeforeWrite(name, Invocation.NoBackup)).Status) {
        case TPatchStatus::Done:
            Streams.Out(done);
            return true;
        case TPatchStatus::CloseFailed:
            Streams.Out(done);
            Streams.Err(Fill(SaveTexts::FileLine, {name, SaveTexts::CloseFailed.Str()}));
            return true;
        case TPatchStatus::Changed:
            return Refuse(name, SaveTexts::ChangedMeanwhile.Str());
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
    int Shown = 0;
};

} // namespace

int RunKz3Save(const std::vector<std::string>& arguments, TStreams& streams,
               const std::function<bool()>& gameRuns) {
    // The option, else KZ3_LANGUAGE, else the system's, as the editor chooses.
    SetLanguage(ChooseLanguage(ChosenLanguage(arguments)));
    const TInvocation invocation = ParseInvocation(arguments);
    switch (invocation.Action) {
    case TAction::Help:
        streams.Out(SaveTexts::Usage.Str() + SaveTexts::UsageCopies.Str());
        return 0;
    case TAction::Version:
        streams.Out(Fill(SaveTexts::VersionHead, {Kz3Version}) + Kz3Licence);
        return 0;
    case TAction::Refuse:
        streams.Err(Fill(SaveTexts::UsageLine, {invocation.Problem}));
        return 2;
    default:
        break;
    }
    return TRun(invocation, streams, gameRuns).Files();
}

int RunKz3Save(const std::vector<std::optional<std::string>>& words, TStreams& streams,
               const std::function<bool()>& gameRuns) {
    std::vector<std::string> arguments;
    for (const std::optional<std::string>& word : words)
        if (word)
            arguments.push_back(*word);
    if (arguments.size() == words.size())
        return RunKz3Save(arguments, streams, gameRuns);
    // The refusal in the language the words that can be read choose.
    SetLanguage(ChooseLanguage(ChosenLanguage(arguments)));
    streams.Err(Fill(SaveTexts::UsageLine, {SaveTexts::UnspellableArgument.Str()}));
    return 2;
}

bool GameRunsOnThisMachine() {
    return IsGameRunning(ReadGameRegistration());
}
