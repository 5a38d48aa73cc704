#pragma once
// Unit1: the editor's one window and the process-wide state of the chosen save.

#include "SaveFile.h"
#include "SavePatch.h"
#include "SaveRecords.h"
#include "WindowRules.h"

#include "Form.h"
#include "SpinEdit.h"

#include <cstdint>
#include <optional>
#include <string>

// The save state, shared by the window's handlers.

// Full path (native bytes) of the file last confirmed in the open dialog; empty until then.
extern std::string SavePath;

// The work areas: heap blocks holding byte images of the save's blocks. Null until allocated.
extern savedata::TSaveHeader* Header; // 54 bytes
extern savedata::TStockEntry* Stocks; // 936 bytes
extern savedata::TLeI16* Holdings;    // 72 bytes
extern savedata::TLeI16* LoanRates;   // 10 bytes
extern savedata::TLoanEntry* Loans;   // 40 bytes
extern savedata::TTotals Totals;

// Allocates the five areas in order and stops at the first that cannot be had; true when all five
// were obtained. The areas are not cleared.
bool AllocWorkAreas();
// Releases the areas in reverse order, passing over those never obtained.
void FreeWorkAreas();

// True only while the work areas hold the save that SavePath names: a failed load, or one never
// made, leaves no save selected, so nothing is ever written into a file it was not read from.
bool SaveSelected();

// Opens SavePath by the open rule. On failure shows "ファイルのオープンに失敗しました。".
std::optional<savedata::TSaveFile> OpenSaveFile();

// The file side of a load (savedata's LoadSaveImage, as kz3save's): all seven blocks or nothing
// reach the work areas and Totals. On OpenFailed it has shown "ファイルのオープンに失敗しました。".
using savedata::TLoadResult;
TLoadResult ReadSaveBlocks();

// The write sets of the three commands, on a file the command has opened, which they close: one
// read, one write, all or nothing, and never over a save that differs anywhere in what the work
// areas hold (ApplyPatch). Once the change is on the disk the work areas take it and it can be
// taken back; otherwise they keep what they held.
savedata::TPatchStatus WriteFunds(savedata::TSaveFile& file, std::int32_t funds);
// `stock` 0 to 35 sets that stock's count, AllStocksIndex every count.
savedata::TPatchStatus WriteShares(savedata::TSaveFile& file, int stock, std::int16_t count);
savedata::TPatchStatus WriteLoans(savedata::TSaveFile& file, int slot);

// Undo, in memory only: the commands written since the save was chosen, taken back one at a time,
// the latest first. Choosing a save forgets them.
enum class TCommandKind { Funds, Shares, Loans };
bool CanUndo();
// The kind of command WriteUndo would take back.
TCommandKind LastCommand();
// Changes whenever the history does, so a handler can tell that it changed while a box waited.
unsigned HistoryGeneration();
// Puts back what the latest command replaced, only while the file still holds what it wrote.
savedata::TPatchStatus WriteUndo(savedata::TSaveFile& file);

// Copies before writes (Backups.h): before the first write after each load, the save as the check
// found it goes to the player's backup folder, and a write whose copy cannot be made is refused
// (CopyFailed). On unless turned off here (--no-backup) or by KZ3_BACKUP=off.
void SetCopiesBeforeWrites(bool on);

// The window

// The form from Unit1.ui. Its controls are members under their designer names; its connections
// run the handlers of the same names.
class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    // Takes `path` (the system's own form, Paths.h) as the save, as a file confirmed in the open
    // dialog is taken: SavePath, the caption, the load with its messages. The command line and a
    // drop come here too; an empty path, a name that cannot be spelt exactly, is refused.
    void ChooseSave(const std::string& path);

    void CloseApp();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void ChangeKabu();

    TOpenDialog* const OpenDialog1;
    TLabel* const Label1;
    TLabel* const Label2;
    TLabel* const Label3;
    TLabel* const Label4;
    TLabel* const Label5;
    TLabel* const Label6;
    TLabel* const Label7;
    TLabel* const Label8;
    TCSpinEdit* const CSpinEdit1;
    TCSpinEdit* const CSpinEdit2;
    TComboBox* const ComboBox1;
    TListView* const ListView1;
    TBevel* const Bevel1;
    TBevel* const Bevel2;
    TBevel* const Bevel3;
    TButton* const Button1;
    TButton* const Button2;
    TButton* const Button3;
    TButton* const Button4;
    TButton* const Button5;
    TButton* const Button6;
    TButton* const Button7;
    TButton* const Button8;

private:
    void LoadSaveData();
    void FillLoanList();
    void ShowShareCount();
    // The message that ends a writing command; a save found changed is read again.
    void Report(savedata::TPatchStatus status, const char* done);
    void ShowUndoState();

    // Counts rebuilds of the loan list, so a removal can tell whether the row it took still
    // names the same loan once its confirmation comes back.
    unsigned LoanListGeneration = 0;
};

extern TForm1* Form1;
