#pragma once
// The window's own texts: titles and messages (UTF-8).

namespace Texts {
inline constexpr char Title[] = "カザミドリ３ Editor";
inline constexpr char CaptionPrefix[] = "カザミドリ３ Editor - ";
inline constexpr char NoHeader[] = "---年--月--日：－－－－－－－－";

inline constexpr char AllocFailed[] = "作業領域の確保に失敗しました。";
inline constexpr char OpenFailed[] = "ファイルのオープンに失敗しました。";
inline constexpr char NameUnusable[] = "ファイル名を正しく扱えないため、このファイルは開けません。";
inline constexpr char ReadFailed[] = "セーブデータの読み込みに失敗しました。";
inline constexpr char WriteFailed[] = "ファイルの書き込みに失敗しました。";
inline constexpr char WriteFailedPartly[] =
    "ファイルの書き込みに失敗しました。ファイルが一部だけ変更されている可能性があります。";
inline constexpr char CloseFailed[] =
    "変更は書き込みましたが、ファイルを閉じることができませんでした。";
inline constexpr char ChangedOutside[] =
    "セーブデータが読み込み後に他のプログラムによって変更されて"
    "いました。読み込み直しました。";
inline constexpr char GameRunning[] =
    "カザミドリ３が起動中です。ゲームがセーブすると、この変更は上書きされます。";
inline constexpr char LoanListChanged[] =
    "借金の一覧が変わったため、借金免除は実行しませんでした。";
inline constexpr char HistoryChanged[] = "元に戻す変更が変わったため、元に戻しませんでした。";
inline constexpr char NoSave[] = "セーブデータが選択されていません。";
inline constexpr char NoStock[] = "銘柄が選択されていません。";
inline constexpr char NoLoan[] = "借金が選択されていません。";

inline constexpr char FundsAsk[] = "資金調達を実行します。";
inline constexpr char FundsDone[] = "資金調達を実行しました。";
inline constexpr char SharesAsk[] = "株式購入を実行します。";
inline constexpr char SharesDone[] = "株式購入を実行しました。";
inline constexpr char LoanAsk[] = "借金免除を実行します。";
inline constexpr char LoanDone[] = "借金免除を実行しました。";
inline constexpr char UndoAsk[] = "直前の変更を元に戻します。";
inline constexpr char UndoDone[] = "変更を元に戻しました。";
} // namespace Texts
