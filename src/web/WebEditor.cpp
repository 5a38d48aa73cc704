// The web page's module: the save core, the window's rules and the numeric fields' rules behind
// functions the page calls. The page shows and asks; everything about bytes, offsets, ranges and
// the order of a command's checks is decided here, by the same code as the desktop's.
//
// A command runs in two halves because the page's file calls are asynchronous: Begin* checks the
// save the page has just staged and writes the change into it (ApplyPatch, as on the desktop);
// the page writes that span to the real file; Finish takes the change into the work areas and
// the history only when the page says the file took it.

#include "ComboText.h"
#include "NumericText.h"
#include "SaveFile.h"
#include "SavePatch.h"
#include "SystemFileWeb.h"
#include "Unit1FormTable.h"
#include "WindowRules.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace savedata;

#define KZ3_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// The kinds of command, in the order the page names them.
enum TKind : int { Funds = 0, Shares = 1, Loans = 2, Undo = 3 };

struct TDone {
    int Kind;
    TSavePatch Undo;
};

struct TPending {
    int Kind;
    TSavePatch Patch;    // what was applied to the staged file
    TPatchResult Result; // and how
};

struct TSession {
    bool Selected = false;
    TSaveImage Image{};
    std::vector<TDone> History;
    unsigned Generation = 0;
    std::optional<TPending> Pending;
};

TSession Session;
std::vector<std::uint8_t> Input; // text the page hands in
std::string Output;              // text handed back, until the next call that makes one

// The save the page staged, opened by the open rule.
const std::string StagedName = "staged";

TWorkAreas Areas() {
    return AreasOf(Session.Image);
}

void Forget() {
    Session.History.clear();
    Session.Pending.reset();
    ++Session.Generation;
}

const char* Give(std::string text) {
    Output = std::move(text);
    return Output.c_str();
}

std::string_view InputText(int size) {
    if (size < 0 || static_cast<std::size_t>(size) > Input.size())
        return {};
    return {reinterpret_cast<const char*>(Input.data()), static_cast<std::size_t>(size)};
}

std::u16string_view InputUnits(int count) {
    if (count < 0 || static_cast<std::size_t>(count) * 2 > Input.size())
        return {};
    return {reinterpret_cast<const char16_t*>(Input.data()), static_cast<std::size_t>(count)};
}

const form::TRow* Row(std::string_view name) {
    for (const form::TRow& row : form::Unit1::Rows)
        if (name == row.Name)
            return &row;
    return nullptr;
}

int Begin(int kind, TSavePatch patch) {
    Session.Pending.reset();
    TSaveFile file = TSaveFile::OpenExisting(StagedName);
    if (!file.IsOpen())
        return static_cast<int>(TPatchStatus::Failed);
    web::Staged().Writes.clear();
    TPatchResult result = ApplyPatch(file, patch);
    const int status = static_cast<int>(result.Status);
    if (Written(result.Status))
        Session.Pending = TPending{kind, std::move(patch), std::move(result)};
    return status;
}

} // namespace

// The page's buffers

// Room for `size` bytes of text the page hands in; the next call reads them.
KZ3_EXPORT(kz3_input) std::uint8_t* Kz3Input(int size) {
    Input.assign(static_cast<std::size_t>(size < 0 ? 0 : size), 0);
    return Input.data();
}

KZ3_EXPORT(kz3_output_size) int Kz3OutputSize() {
    return static_cast<int>(Output.size());
}

// Stages a file of `size` bytes, as the page has just read it, and gives where its bytes go.
KZ3_EXPORT(kz3_stage) std::uint8_t* Kz3Stage(int size) {
    web::TStagedFile& file = web::Staged();
    file.Present = true;
    file.Bytes.assign(static_cast<std::size_t>(size < 0 ? 0 : size), 0);
    file.Writes.clear();
    return file.Bytes.data();
}

KZ3_EXPORT(kz3_staged) const std::uint8_t* Kz3Staged() {
    return web::Staged().Bytes.data();
}

// The span the last command wrote into the staged file: its offset and size (0 when none). A
// command writes one span.
KZ3_EXPORT(kz3_written_offset) int Kz3WrittenOffset() {
    const auto& writes = web::Staged().Writes;
    return writes.empty() ? 0 : static_cast<int>(writes.back().Offset);
}
KZ3_EXPORT(kz3_written_size) int Kz3WrittenSize() {
    const auto& writes = web::Staged().Writes;
    return writes.empty() ? 0 : static_cast<int>(writes.back().Size);
}
KZ3_EXPORT(kz3_write_count) int Kz3WriteCount() {
    return static_cast<int>(web::Staged().Writes.size());
}

// The save

// The load of a chosen save from the staged file: 0 loaded, 1 open failed, 2 read failed. All of
// it or nothing reaches the work areas; whatever the outcome, the history is forgotten and the
// areas name no save until every byte came.
KZ3_EXPORT(kz3_load) int Kz3Load() {
    Session.Selected = false;
    Forget();
    TSaveFile file = TSaveFile::OpenExisting(StagedName);
    if (!file.IsOpen())
        return 1;
    TSaveImage image;
    const bool complete = ReadSaveImage(file, image);
    file.Close();
    if (!complete)
        return 2;
    Session.Image = image;
    Session.Selected = true;
    return 0;
}

KZ3_EXPORT(kz3_selected) int Kz3Selected() {
    return Session.Selected ? 1 : 0;
}

KZ3_EXPORT(kz3_funds) int Kz3Funds() {
    return Session.Image.Totals.Funds.get();
}

// The header's date filled into `format` (the page's language's, handed in, `size` bytes).
KZ3_EXPORT(kz3_header_date) const char* Kz3HeaderDate(int size) {
    const TSaveHeader& h = Session.Image.Header;
    return Give(DateText(InputText(size), h.Year.get(), h.Month.get(), h.Day.get()));
}

// The save's name: its CP932 bytes up to the first zero (the page decodes them).
KZ3_EXPORT(kz3_name) const char* Kz3Name() {
    const auto& name = Session.Image.Header.Name;
    return Give(std::string(name.data(), strnlen(name.data(), name.size())));
}

// The loan list: the slots that hold a loan, in slot order.
KZ3_EXPORT(kz3_loan_slots) int Kz3LoanSlots() {
    int mask = 0;
    for (int slot = 0; slot < LoanCount; ++slot)
        if (HoldsLoan(Session.Image.Loans[slot]))
            mask |= 1 << slot;
    return mask;
}

KZ3_EXPORT(kz3_loan_due) const char* Kz3LoanDue(int slot, int size) {
    if (slot < 0 || slot >= LoanCount)
        return Give({});
    const TLoanEntry& loan = Session.Image.Loans[slot];
    return Give(
        DateText(InputText(size), loan.DueYear.get(), loan.DueMonth.get(), loan.DueDay.get()));
}

KZ3_EXPORT(kz3_loan_rate) const char* Kz3LoanRate(int slot) {
    if (slot < 0 || slot >= LoanCount)
        return Give({});
    return Give(FormatRate(Session.Image.LoanRates[slot].get()));
}

KZ3_EXPORT(kz3_loan_amount) const char* Kz3LoanAmount(int slot) {
    if (slot < 0 || slot >= LoanCount)
        return Give({});
    return Give(FormatAmount(Session.Image.Loans[slot].Amount.get()));
}

// The stock selector and the share field

// The selector's index after typing the `size` bytes of UTF-8 handed in.
KZ3_EXPORT(kz3_stock_typed) int Kz3StockTyped(int size) {
    const form::TRow* row = Row("ComboBox1");
    const std::string_view typed = InputText(size);
    return ExactEntry(
        static_cast<int>(row->Items.size()),
        [row](int i) { return std::string_view(row->Items[static_cast<std::size_t>(i)]); }, typed);
}

// What the share field shows for the selector's index; -1 when it keeps its text.
KZ3_EXPORT(kz3_shown_shares) int Kz3ShownShares(int index) {
    return ShownShareCount(index, Session.Image.Holdings.data()).value_or(-1);
}

KZ3_EXPORT(kz3_funds_preset) int Kz3FundsPreset() {
    return FundsPreset;
}
KZ3_EXPORT(kz3_shares_preset) int Kz3SharesPreset() {
    return SharesPreset;
}

// The numeric fields (SpinEdit.h's rules), over the field's text as `count` UTF-16 units handed
// in. The bounds are the form's.

// The form's bounds of a field: 0 its MinValue, 1 its MaxValue.
KZ3_EXPORT(kz3_field_bound) int Kz3FieldBound(int field, int which) {
    const form::TRow* row = Row(field == 1 ? "CSpinEdit1" : "CSpinEdit2");
    if (which == 0)
        return 0;
    return static_cast<int>(row->MaxValue.value_or(100));
}

// What the last rule 1 or rule 3 call found, for the page to take.
int FieldReplaced = 0;
int FieldResult = 0;

// Rule 1: the text's number; else MinValue, and kz3_field_replaced() says the field must show it.
KZ3_EXPORT(kz3_field_value) int Kz3FieldValue(int count, int min) {
    const auto value = numeric::ParseDecimal(InputUnits(count));
    FieldReplaced = value ? 0 : 1;
    return value.value_or(min);
}

KZ3_EXPORT(kz3_field_replaced) int Kz3FieldReplaced() {
    return FieldReplaced;
}

// Rule 2.
KZ3_EXPORT(kz3_field_clamp) int Kz3FieldClamp(int value, int min, int max) {
    return numeric::Clamp(value, min, max);
}

// Rule 4: `steps` steps of `increment` from the text's value (rule 1's).
KZ3_EXPORT(kz3_field_step) int Kz3FieldStep(int count, int steps, int increment, int min, int max) {
    const int value = numeric::ParseDecimal(InputUnits(count)).value_or(min);
    return numeric::Stepped(value, steps, increment, min, max);
}

// Rule 3, on leaving the field: 1 when the text must become kz3_field_result(), 0 when it stays.
KZ3_EXPORT(kz3_field_leave) int Kz3FieldLeave(int count, int min, int max) {
    const auto read = numeric::ParseDecimal(InputUnits(count));
    const int v = read.value_or(min);
    FieldResult = numeric::Clamp(v, min, max);
    return !read || v < min || v > max ? 1 : 0;
}

KZ3_EXPORT(kz3_field_result) int Kz3FieldResult() {
    return FieldResult;
}

// The commands: Begin* give the TPatchStatus of the check and write on the staged file.

KZ3_EXPORT(kz3_begin_funds) int Kz3BeginFunds(int funds) {
    return Begin(Funds, FundsPatch(Areas(), funds));
}

// `count` is the field's value; the command writes its low 16 bits, as the window does.
KZ3_EXPORT(kz3_begin_shares) int Kz3BeginShares(int stock, int count) {
    return Begin(Shares, SharesPatch(Areas(), stock, LowHalf(count)));
}

KZ3_EXPORT(kz3_begin_loan) int Kz3BeginLoan(int slot) {
    if (slot < 0 || slot >= LoanCount)
        return static_cast<int>(TPatchStatus::Failed);
    return Begin(Loans, LoanRemovalPatch(Areas(), slot));
}

// Checked against everything the window holds now, as a command is.
KZ3_EXPORT(kz3_begin_undo) int Kz3BeginUndo() {
    if (Session.History.empty())
        return static_cast<int>(TPatchStatus::Failed);
    return Begin(Undo, TSavePatch{HeldBlocks(Areas()), Session.History.back().Undo.Writes});
}

// `stored` 1 when the page's file took the span; gives the command's final TPatchStatus. A
// write the file did not take leaves the work areas and the history as they were.
KZ3_EXPORT(kz3_finish) int Kz3Finish(int stored) {
    if (!Session.Pending)
        return static_cast<int>(TPatchStatus::Failed);
    TPending pending = std::move(*Session.Pending);
    Session.Pending.reset();
    if (!stored)
        return static_cast<int>(TPatchStatus::Failed);
    TakeIntoAreas(Areas(), pending.Patch);
    if (pending.Kind == Undo)
        Session.History.pop_back();
    else
        Session.History.push_back({pending.Kind, std::move(pending.Result.Undo)});
    ++Session.Generation;
    return static_cast<int>(pending.Result.Status);
}

KZ3_EXPORT(kz3_can_undo) int Kz3CanUndo() {
    return Session.History.empty() ? 0 : 1;
}
// The kind the undo would take back.
KZ3_EXPORT(kz3_last_kind) int Kz3LastKind() {
    return Session.History.empty() ? Funds : Session.History.back().Kind;
}
KZ3_EXPORT(kz3_history_generation) int Kz3HistoryGeneration() {
    return static_cast<int>(Session.Generation);
}
