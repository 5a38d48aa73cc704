#pragma once
// The window's own texts: titles and messages (UTF-8), each in Japanese as the catalogue's
// source; Translate gives them in the program's language. The form's own texts are the form's.

#include "Language.h"
#include "Unit1FormTable.h"

#include <string_view>

namespace Texts {

// A text the form file holds, by its control's name.
constexpr const char* FormText(std::string_view control) {
    for (const form::TRow& row : form::Unit1::Rows)
        if (row.Name == control)
            return row.Text;
    return nullptr;
}

// The form's title is the application's.
inline constexpr TText Title{"TForm1", FormText("TForm1")};
// Between the title and the save's file name in the window's title bar.
inline constexpr char CaptionSeparator[] = " - ";

// The save's date before its name, and a loan's due date: %1 the year (three digits), %2 the
// month and %3 the day (two digits each), each with its leading zeros.
inline constexpr TText HeaderDate = KZ3_TEXT("Texts", "%1年%2月%3日：");
inline constexpr TText DueDate = KZ3_TEXT("Texts", "%1年%2月%3日");

inline constexpr TText AllocFailed = KZ3_TEXT("Texts", "作業領域の確保に失敗しました。");
inline constexpr TText OpenFailed = KZ3_TEXT("Texts", "ファイルのオープンに失敗しました。");
inline constexpr TText NameUnusable =
    KZ3_TEXT("Texts", "ファイル名を正しく扱えないため、このファイルは開けません。");
inline constexpr TText ReadFailed = KZ3_TEXT("Texts", "セーブデータの読み込みに失敗しました。");
inline constexpr TText WriteFailed = KZ3_TEXT("Texts", "ファイルの書き込みに失敗しました。");
inline constexpr TText WriteFailedPartly = KZ3_TEXT(
    "Texts",
    "ファイルの書き込みに失敗しました。ファイルが一部だけ変更されている可能性があります。");
inline constexpr TText CloseFailed =
    KZ3_TEXT("Texts", "変更は書き込みましたが、ファイルを閉じることができませんでした。");
inline constexpr TText CopyFailed =
    KZ3_TEXT("Texts", "書き込む前のバックアップを作成できなかったため、何も書き込みませんでした。\n"
                      "バックアップなしで続けるには、kz3editor を --no-backup を付けて起動するか、"
                      "環境変数 KZ3_BACKUP=off を設定してください。");
inline constexpr TText ChangedOutside = KZ3_TEXT(
    "Texts",
    "セーブデータが読み込み後に他のプログラムによって変更されていました。読み込み直しました。");
inline constexpr TText CheckReadFailed =
    KZ3_TEXT("Texts", "書き込む前のセーブデータの読み込みに失敗しました。何も書き込んでいません。");
inline constexpr TText SaveBusy =
    KZ3_TEXT("Texts", "他のプログラムがセーブデータに書き込み中のため、ロックできませんでした。"
                      "何も書き込んでいません。");
inline constexpr TText SaveLockFailed =
    KZ3_TEXT("Texts", "システムがロックを拒んだため（セーブデータのある場所がロックに対応していない"
                      "可能性があります）、ロックできませんでした。何も書き込んでいません。");
inline constexpr TText GameRunning =
    KZ3_TEXT("Texts", "カザミドリ３が起動中です。ゲームがセーブすると、この変更は上書きされます。");
inline constexpr TText LoanListChanged =
    KZ3_TEXT("Texts", "借金の一覧が変わったため、借金免除は実行しませんでした。");
inline constexpr TText HistoryChanged =
    KZ3_TEXT("Texts", "元に戻す変更が変わったため、元に戻しませんでした。");
// The open dialog could not be shown; %1 is the system's name for why.
inline constexpr TText DialogFailed =
    KZ3_TEXT("Texts", "ファイル選択ダイアログを開けませんでした（%1）。");
inline constexpr TText NoSave = KZ3_TEXT("Texts", "セーブデータが選択されていません。");
inline constexpr TText NoStock = KZ3_TEXT("Texts", "銘柄が選択されていません。");
inline constexpr TText NoLoan = KZ3_TEXT("Texts", "借金が選択されていません。");

inline constexpr TText FundsAsk = KZ3_TEXT("Texts", "資金調達を実行します。");
inline constexpr TText FundsDone = KZ3_TEXT("Texts", "資金調達を実行しました。");
inline constexpr TText SharesAsk = KZ3_TEXT("Texts", "株式購入を実行します。");
inline constexpr TText SharesDone = KZ3_TEXT("Texts", "株式購入を実行しました。");
inline constexpr TText LoanAsk = KZ3_TEXT("Texts", "借金免除を実行します。");
inline constexpr TText LoanDone = KZ3_TEXT("Texts", "借金免除を実行しました。");
inline constexpr TText UndoAsk = KZ3_TEXT("Texts", "直前の変更を元に戻します。");
inline constexpr TText UndoDone = KZ3_TEXT("Texts", "変更を元に戻しました。");
} // namespace Texts
