#pragma once
// The window's own texts: titles and messages (UTF-8).

namespace Texts {
inline constexpr char Title[] = "カザミドリ３ Editor";
inline constexpr char CaptionPrefix[] = "カザミドリ３ Editor - ";
inline constexpr char NoHeader[] = "---年--月--日：－－－－－－－－";

inline constexpr char AllocFailed[] = "作業領域の確保に失敗しました。";
inline constexpr char OpenFailed[] = "ファイルのオープンに失敗しました。";
inline constexpr char ReadFailed[] = "セーブデータの読み込みに失敗しました。";
inline constexpr char WriteFailed[] = "ファイルの書き込みに失敗しました。";
inline constexpr char NoSave[] = "セーブデータが選択されていません。";
inline constexpr char NoStock[] = "銘柄が選択されていません。";
inline constexpr char NoLoan[] = "借金が選択されていません。";

inline constexpr char FundsAsk[] = "資金調達を実行します。";
inline constexpr char FundsDone[] = "資金調達を実行しました。";
inline constexpr char SharesAsk[] = "株式購入を実行します。";
inline constexpr char SharesDone[] = "株式購入を実行しました。";
inline constexpr char LoanAsk[] = "借金免除を実行します。";
inline constexpr char LoanDone[] = "借金免除を実行しました。";
} // namespace Texts
