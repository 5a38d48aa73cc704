// Micro-benchmarks of the editor's own work: the load, the three write sets, the amount format,
// and choosing a save in the real window. Runs on Qt's offscreen platform unless told otherwise.

#include "MessageBox.h"
#include "OpenDialog.h"
#include "QtApplication.h"
#include "QtForm.h"
#include "TestFiles.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace savedata;

namespace {

// Any box during a benchmark means an operation failed; the benchmark then reports an error.
int BoxCount = 0;

TBytes SaveWithLoans(int loans) {
    TSaveBuilder save;
    // One amount from each tier of the format, so the list shows every width.
    const std::int32_t amounts[LoanCount] = {50, 12345, 2500000, 99999999, 2000000000};
    for (int slot = 0; slot < loans; ++slot)
        save.Loan(slot, amounts[slot], 1996 + slot, 1 + slot, 10 + slot).Rate(slot, 3 + slot);
    return save.Bytes;
}

void ForgetSave() {
    FreeWorkAreas();
    SavePath.clear();
    Totals = TTotals{};
}

// A save with five loans in a fresh folder, named by SavePath, and the work areas allocated.
class TChosenSave {
public:
    TChosenSave() {
        WriteFile(Path, SaveWithLoans(LoanCount));
        SavePath = Path.string();
        Ready = AllocWorkAreas();
    }
    ~TChosenSave() { ForgetSave(); }
    TChosenSave(const TChosenSave&) = delete;
    TChosenSave& operator=(const TChosenSave&) = delete;

    TTempDir Folder;
    std::filesystem::path Path = Folder / "AV1.DAT";
    bool Ready = false;
};

void BenchReadSaveBlocks(benchmark::State& state) {
    TChosenSave save;
    if (!save.Ready) {
        state.SkipWithError("work areas not allocated");
        return;
    }
    BoxCount = 0;
    for (auto _ : state) {
        if (ReadSaveBlocks() != TLoadResult::Loaded) {
            state.SkipWithError("load failed");
            break;
        }
    }
    if (BoxCount != 0)
        state.SkipWithError("a message box was shown");
}
BENCHMARK(BenchReadSaveBlocks)->Name("ReadSaveBlocks");

// A command's write set with its checks, writes, flush and close, on a file opened for it; each
// takes back the one before, so the file stays as loaded.
TPatchStatus FundsSet(TSaveFile& file) {
    return CanUndo() ? WriteUndo(file) : WriteFunds(file, 777);
}
TPatchStatus SharesSet(TSaveFile& file) {
    return CanUndo() ? WriteUndo(file) : WriteShares(file, 0, 4321);
}
TPatchStatus LoansSet(TSaveFile& file) {
    return CanUndo() ? WriteUndo(file) : WriteLoans(file, 0);
}

void BenchWriteSet(benchmark::State& state, TPatchStatus (*writeSet)(TSaveFile&)) {
    TChosenSave save;
    if (!save.Ready || ReadSaveBlocks() != TLoadResult::Loaded) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        TSaveFile file = TSaveFile::OpenExisting(SavePath);
        if (writeSet(file) != TPatchStatus::Done) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BenchWriteSet, Funds, &FundsSet)->Name("WriteFunds");
BENCHMARK_CAPTURE(BenchWriteSet, Shares, &SharesSet)->Name("WriteShares");
BENCHMARK_CAPTURE(BenchWriteSet, Loans, &LoansSet)->Name("WriteLoans");

void BenchFormatAmount(benchmark::State& state) {
    auto amount = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        std::string text = FormatAmount(amount);
        benchmark::DoNotOptimize(text);
    }
}
// Both ends of each tier: units, thousands, millions, hundreds of millions.
BENCHMARK(BenchFormatAmount)
    ->Name("FormatAmount")
    ->ArgName("amount")
    ->Arg(1)
    ->Arg(99)
    ->Arg(100)
    ->Arg(99999)
    ->Arg(100000)
    ->Arg(99999999)
    ->Arg(100000000)
    ->Arg(std::numeric_limits<std::int32_t>::max());

// Choosing a save in the window: the click handler of "選択" with the open dialog's answer
// scripted, which loads the save and shows it (date and name, funds, shares, the loan list).
// FillLoanList cannot be called on its own; the difference between loans:5 and loans:0 is its
// rebuild with five rows. The repaint that follows each click is left out of the measure.
void BenchChooseSave(benchmark::State& state) {
    const auto loans = static_cast<int>(state.range(0));
    TTempDir folder;
    const auto path = folder / "AV1.DAT";
    WriteFile(path, SaveWithLoans(loans));
    const std::string name = path.string();

    ForgetSave();
    TForm1 window;
    Form1 = &window;
    QWidget* shown = qt::Widget(window);
    window.Show();
    while (shown->windowHandle() == nullptr || !shown->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();

    BoxCount = 0;
    for (auto _ : state) {
        TOpenDialog::SetNextFileName(name);
        qt::Widget(*window.Button1)->click();
        state.PauseTiming();
        const bool loaded = SaveSelected() && window.ListView1->RowCount() == loans;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the save was not shown");
            break;
        }
    }
    if (BoxCount != 0)
        state.SkipWithError("a message box was shown");
    window.Close();
    Form1 = nullptr;
    TOpenDialog::ClearScript();
    ForgetSave();
}
BENCHMARK(BenchChooseSave)
    ->Name("ChooseSave")
    ->ArgName("loans")
    ->Arg(0)
    ->Arg(LoanCount)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // An empty Wine prefix: the window's start-up must not read this machine's registry.
    TTempDir prefix;
    setenv("WINEPREFIX", prefix.Path().c_str(), 1);
    SetMessageBoxHook([](const TMessageBoxCall&) {
        ++BoxCount;
        return IDOK;
    });

    TApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetMessageBoxHook({});
    return 0;
}
