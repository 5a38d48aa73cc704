#pragma once
// The texts only the web page shows, in the editor's one catalogue under the context "Web"; the
// rest of the page's texts are the window's (Texts.h and the form). The page takes them by these
// names: web/make-page.py reads this file, as lupdate does.

#include "Language.h"

namespace WebTexts {
inline constexpr TText Ok = KZ3_TEXT("Web", "OK");
inline constexpr TText Cancel = KZ3_TEXT("Web", "キャンセル");
inline constexpr TText Language = KZ3_TEXT("Web", "言語");
inline constexpr TText DropHint =
    KZ3_TEXT("Web", "セーブデータをここにドロップすることもできます。");
inline constexpr TText DownloadNote = KZ3_TEXT(
    "Web", "このブラウザはファイルを直接書き換えられません。変更はこのページの中にあります。"
           "変更したセーブデータをダウンロードし、元のファイル（ゲームの USR "
           "フォルダ）と置き換えてください。");
// %1 the save's file name.
inline constexpr TText DownloadChanged = KZ3_TEXT("Web", "変更したセーブデータ %1 をダウンロード");
inline constexpr TText DownloadCopy = KZ3_TEXT("Web", "最初の変更の前の %1 のコピーをダウンロード");
inline constexpr TText Ended =
    KZ3_TEXT("Web", "編集を終了しました。このタブは閉じてかまいません。");
inline constexpr TText NoWebAssembly =
    KZ3_TEXT("Web", "このブラウザではエディタを動かせません（WebAssembly がありません）。");
} // namespace WebTexts
