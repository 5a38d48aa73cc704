// Unit1: the window, its start-up and its handlers.

#include "Unit1.h"

#include "Cp932.h"
#include "GamePaths.h"
#include "GameRegistration.h"
#include "MessageBox.h"
#include "Paths.h"
#include "Placeholders.h"
#include "Processes.h"
#include "Registry.h"
#include "StockNames.h"
#include "Texts.h"
#include "Unit1Resource.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace savedata;

TForm1* Form1 = nullptr;

namespace {

// The selector's entry at an index is the stock of that index (the last, all of them): its items
// in the form are the save format's names, as kz3save shows them.
constexpr bool SelectorListsTheStocks() {
    const auto& items = form::Unit1::ComboBox1Items;
    if (std::size(items) != StockNames.size())
        return false;
    for (std::size_t i = 0; i < StockNames.size(); ++i)
        if (std::string_view(items[i]) != StockNames[i])
            return false;
    return true;
}
static_assert(SelectorListsTheStocks(), "Unit1.ui's ComboBox1 items differ from StockNames.h");

// The game's saves live in USR beside its program: the registered command ends in the program's
// 7-byte file name (a three-letter name and ".EXE"), which is cut off and replaced.
std::string StartingFolder(bool keyFound, std::string text) {
    if (!keyFound)
        return {};
    if (text.size() >= 7)
        text.resize(text.size() - 7);
    text += "USR";
    return LocalPath(text);
}

// What the game registered: where its saves are, and its program (empty when the game is not
// registered). Read once for each window, when first needed rather than on the way to the first
// paint: finding the prefix may mean reading many large hives.
struct TWindowRegistration {
    bool Read = false;
    std::string StartingFolder;
    std::string Program;
};
TWindowRegistration Registration;

const TWindowRegistration& GameRegistration() {
    if (!Registration.Read) {
        Registration.Read = true;
        const TGameRegistration game = ReadGameRegistration();
        Registration.StartingFolder = StartingFolder(game.KeyFound, game.Command);
        Registration.Program = game.Program;
    }
    return Registration;
}

void Say(const char* text, unsigned style) {
    MessageBoxA(nullptr, text, Texts::Title, style);
}
bool Ask(const char* text) {
    return MessageBoxA(nullptr, text, Texts::Title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
void WarnNoSave() {
    Say(Texts::NoSave, MB_OK | MB_ICONWARNING);
}

// A confirmation does not block the window, so by the time it is answered the window may have
// closed (the areas are gone) or the user may have chosen a save that failed to load.
bool StillSelectedAfterWait() {
    if (Header == nullptr)
        return false;
    if (!SaveSelected()) {
        WarnNoSave();
        return false;
    }
    return true;
}

// The game saves over whatever we write meanwhile; the player should know before saying OK.
void WarnIfGameRuns() {
    const std::string& program = GameRegistration().Program;
    if (!program.empty() && IsProgramRunning(program))
        Say(Texts::GameRunning, MB_OK | MB_ICONWARNING);
}

// How the funds and the share command begin: the no-save guard, the question, and the open.
std::optional<TSaveFile> ConfirmAndOpen(const char* question) {
    if (!SaveSelected()) {
        WarnNoSave();
        return std::nullopt;
    }
    WarnIfGameRuns();
    if (Header == nullptr || !Ask(question) || !StillSelectedAfterWait())
        return std::nullopt;
    return OpenSaveFile();
}

std::string HeaderText(const TSaveHeader& header) {
    const std::size_t nameSize = strnlen(header.Name.data(), header.Name.size());
    return DateText(Texts::HeaderDate.Str(), header.Year.get(), header.Month.get(),
                    header.Day.get()) +
           DecodeCp932(header.Name.data(), nameSize);
}

// The loan slot a row's hidden caption names, or -1 when it names none.
int SlotOfCaption(const std::string& caption) {
    if (caption.size() != 1 || caption[0] < '0' || caption[0] >= '0' + LoanCount)
        return -1;
    return caption[0] - '0';
}

} // namespace

TForm1::TForm1()
    : TForm(Unit1Resource()), OpenDialog1(Find<TOpenDialog>("OpenDialog1")),
      Label1(Find<TLabel>("Label1")), Label2(Find<TLabel>("Label2")),
      Label3(Find<TLabel>("Label3")), Label4(Find<TLabel>("Label4")),
      Label5(Find<TLabel>("Label5")), Label6(Find<TLabel>("Label6")),
      Label7(Find<TLabel>("Label7")), Label8(Find<TLabel>("Label8")),
      CSpinEdit1(Find<TCSpinEdit>("CSpinEdit1")), CSpinEdit2(Find<TCSpinEdit>("CSpinEdit2")),
      ComboBox1(Find<TComboBox>("ComboBox1")), ListView1(Find<TListView>("ListView1")),
      Bevel1(Find<TBevel>("Bevel1")), Bevel2(Find<TBevel>("Bevel2")),
      Bevel3(Find<TBevel>("Bevel3")), Button1(Find<TButton>("Button1")),
      Button2(Find<TButton>("Button2")), Button3(Find<TButton>("Button3")),
      Button4(Find<TButton>("Button4")), Button5(Find<TButton>("Button5")),
      Button6(Find<TButton>("Button6")), Button7(Find<TButton>("Button7")),
      Button8(Find<TButton>("Button8")) {
    Bind({{"CloseApp", [this] { CloseApp(); }},
          {"Button1Click", [this] { Button1Click(); }},
          {"Button2Click", [this] { Button2Click(); }},
          {"Button3Click", [this] { Button3Click(); }},
          {"Button4Click", [this] { Button4Click(); }},
          {"Button5Click", [this] { Button5Click(); }},
          {"Button6Click", [this] { Button6Click(); }},
          {"Button7Click", [this] { Button7Click(); }},
          {"Button8Click", [this] { Button8Click(); }},
          {"ChangeKabu", [this] { ChangeKabu(); }}});

    // The key column is hidden.
    const int widths[] = {0, 97, 53, 111};
    for (int column = 0; column < 4; ++column)
        ListView1->SetColumnWidth(column, widths[column]);

    // A screen reader names each field after the label beside it.
    Label3->SetFocusControl(*CSpinEdit1);
    Label4->SetFocusControl(*ComboBox1);
    Label5->SetFocusControl(*CSpinEdit2);
    Label6->SetFocusControl(*ListView1);

    OnDropFile = [this](const std::string& path) { ChooseSave(path); };

    Registration = {};

    if (!AllocWorkAreas()) {
        Say(Texts::AllocFailed, MB_OK | MB_ICONERROR);
        FreeWorkAreas();
        std::exit(1);
    }

    // From code, so ChangeKabu does not run.
    ComboBox1->SetItemIndex(0);
    // The window opens with the focus on the first control of the tab order.
    Button1->SetFocus();
}

TForm1::~TForm1() = default;

void TForm1::CloseApp() {
    FreeWorkAreas();
}

void TForm1::Button2Click() {
    Close();
}

void TForm1::Button1Click() {
    if (OpenDialog1->InitialDir.empty())
        OpenDialog1->InitialDir = GameRegistration().StartingFolder;
    if (!OpenDialog1->Execute()) {
        // The chosen save stays as it was, and so does where the dialog opens next.
        if (!OpenDialog1->Failure.empty()) {
            const std::string text = Fill(Texts::DialogFailed, {OpenDialog1->Failure});
            Say(text.c_str(), MB_OK | MB_ICONERROR);
        }
        return;
    }
    ChooseSave(OpenDialog1->FileName);
}

void TForm1::ChooseSave(const std::string& path) {
    if (path.empty()) {
        // A file picked or dropped whose name could only be spelt as another file's: the chosen
        // save stays as it was, and the dialog goes on from it.
        OpenDialog1->FileName = SavePath;
        Say(Texts::NameUnusable, MB_OK | MB_ICONERROR);
        return;
    }
    // The dialog gives full paths; a name from the command line may be relative to the folder
    // the editor was started in.
    const std::string full = AbsolutePath(path);
    // As after a choice in it, the dialog next opens where this file lies.
    OpenDialog1->FileName = full;
    SavePath = full;
    SetCaption(Texts::Title.Str() + Texts::CaptionSeparator + DisplayPath(ExtractFileName(full)));
    LoadSaveData();
}

void TForm1::LoadSaveData() {
    const TLoadResult loaded = ReadSaveBlocks();
    // A load forgets what could be taken back, whatever its outcome.
    ShowUndoState();
    switch (loaded) {
    case TLoadResult::OpenFailed:
        return;
    case TLoadResult::ReadFailed:
        Say(Texts::ReadFailed, MB_OK | MB_ICONERROR);
        return;
    case TLoadResult::Loaded:
        break;
    }
    Label2->SetCaption(HeaderText(*Header));
    CSpinEdit1->SetValue(Totals.Funds.get());
    // With no stock named, what the field held belongs to the save before: it is not kept.
    if (ComboBox1->ItemIndex() < 0)
        CSpinEdit2->SetValue(0);
    else
        ShowShareCount();
    FillLoanList();
}

void TForm1::ShowShareCount() {
    // Text typed into the selector that names no stock: the field keeps what it shows.
    if (const auto count = ShownShareCount(ComboBox1->ItemIndex(), Holdings))
        CSpinEdit2->SetValue(*count);
}

void TForm1::FillLoanList() {
    ++LoanListGeneration;
    ListView1->Clear();
    for (int slot = 0; slot < LoanCount; ++slot) {
        const TLoanEntry& loan = Loans[slot];
        if (!HoldsLoan(loan))
            continue;
        const std::string due = DateText(Texts::DueDate.Str(), loan.DueYear.get(),
                                         loan.DueMonth.get(), loan.DueDay.get());
        ListView1->AddRow(std::to_string(slot), {due, FormatRate(LoanRates[slot].get()),
                                                 FormatAmount(loan.Amount.get())});
    }
}

void TForm1::Button3Click() {
    if (!SaveSelected())
        return;
    CSpinEdit1->SetValue(FundsPreset);
}

void TForm1::Button5Click() {
    if (!SaveSelected())
        return;
    CSpinEdit2->SetValue(SharesPreset);
}

void TForm1::ChangeKabu() {
    if (!SaveSelected())
        return;
    ShowShareCount();
}

void TForm1::ShowUndoState() {
    Button8->SetEnabled(CanUndo());
}

void TForm1::Report(TPatchStatus status, const char* done) {
    ShowUndoState();
    switch (status) {
    case TPatchStatus::Done:
        Say(done, MB_OK | MB_ICONINFORMATION);
        break;
    case TPatchStatus::CloseFailed:
        Say(Texts::CloseFailed, MB_OK | MB_ICONWARNING);
        break;
    case TPatchStatus::Failed:
        Say(Texts::WriteFailed, MB_OK | MB_ICONERROR);
        break;
    case TPatchStatus::PartlyWritten:
        Say(Texts::WriteFailedPartly, MB_OK | MB_ICONERROR);
        break;
    case TPatchStatus::CopyFailed:
        Say(Texts::CopyFailed, MB_OK | MB_ICONERROR);
        break;
    case TPatchStatus::ReadFailed:
        Say(Texts::CheckReadFailed, MB_OK | MB_ICONERROR);
        break;
    case TPatchStatus::Busy:
        Say(Texts::SaveBusy, MB_OK | MB_ICONERROR);
        break;
    case TPatchStatus::LockFailed:
        Say(Texts::SaveLockFailed, MB_OK | MB_ICONERROR);
        break;
    case TPatchStatus::Changed:
        Say(Texts::ChangedOutside, MB_OK | MB_ICONERROR);
        // The box does not block: the window may have closed meanwhile.
        if (Header != nullptr && SaveSelected())
            LoadSaveData();
        break;
    }
}

void TForm1::Button4Click() {
    auto file = ConfirmAndOpen(Texts::FundsAsk);
    if (!file)
        return;
    Report(WriteFunds(*file, CSpinEdit1->Value()), Texts::FundsDone);
}

void TForm1::Button6Click() {
    auto file = ConfirmAndOpen(Texts::SharesAsk);
    if (!file)
        return;
    const int index = ComboBox1->ItemIndex();
    if (index < 0) {
        file->Close();
        Say(Texts::NoStock, MB_OK | MB_ICONWARNING);
        return;
    }
    Report(WriteShares(*file, index, LowHalf(CSpinEdit2->Value())), Texts::SharesDone);
}

void TForm1::Button7Click() {
    if (!SaveSelected()) {
        WarnNoSave();
        return;
    }
    const int selected = ListView1->Selected();
    if (selected < 0) {
        Say(Texts::NoLoan, MB_OK | MB_ICONWARNING);
        return;
    }
    const int slot = SlotOfCaption(ListView1->Caption(selected));
    if (slot < 0)
        return;
    const unsigned generation = LoanListGeneration;
    WarnIfGameRuns();
    if (Header == nullptr || !Ask(Texts::LoanAsk) || Header == nullptr)
        return;
    // The list was rebuilt while a box waited: the slot may name another loan now.
    if (generation != LoanListGeneration) {
        Say(Texts::LoanListChanged, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!StillSelectedAfterWait())
        return;
    auto file = OpenSaveFile();
    if (!file)
        return;
    const TPatchStatus status = WriteLoans(*file, slot);
    if (Written(status))
        FillLoanList();
    Report(status, Texts::LoanDone);
}

void TForm1::Button8Click() {
    if (!SaveSelected()) {
        WarnNoSave();
        return;
    }
    if (!CanUndo())
        return;
    const unsigned generation = HistoryGeneration();
    WarnIfGameRuns();
    if (Header == nullptr || !Ask(Texts::UndoAsk) || Header == nullptr)
        return;
    // Another command, another undo or a choice of a save came in between: what the question
    // was about is no longer the latest change.
    if (generation != HistoryGeneration()) {
        Say(Texts::HistoryChanged, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!StillSelectedAfterWait())
        return;
    auto file = OpenSaveFile();
    if (!file)
        return;
    const TCommandKind kind = LastCommand();
    const TPatchStatus status = WriteUndo(*file);
    if (Written(status)) {
        switch (kind) {
        case TCommandKind::Funds:
            CSpinEdit1->SetValue(Totals.Funds.get());
            break;
        case TCommandKind::Shares:
            ShowShareCount();
            break;
        case TCommandKind::Loans:
            FillLoanList();
            break;
        }
    }
    Report(status, Texts::UndoDone);
}
