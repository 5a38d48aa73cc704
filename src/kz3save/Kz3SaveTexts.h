#pragma once
// Every text kz3save shows a person, each in Japanese as the catalogue's source; the catalogue
// (translations/kz3editor_en.ts, context SaveTexts) gives the English. %1, %2, … stand for what
// Fill (Placeholders.h) puts in. What scripts read is no text and the same in every language:
// the JSON (its keys and values), the dry run's lines of bytes, the version line and the
// licence. The command line's texts it shares with the editor are CommandLineTexts.

#include "Language.h"
#include "Placeholders.h"

namespace SaveTexts {

inline constexpr char Program[] = "kz3save";

inline constexpr TText Usage = KZ3_TEXT(
    "SaveTexts",
    "使い方: kz3save show [--json] FILE...\n"
    "        kz3save set-cash [--dry-run] [--force] AMOUNT FILE...\n"
    "        kz3save set-shares [--dry-run] [--force] STOCK|all COUNT FILE...\n"
    "        kz3save remove-loan [--dry-run] [--force] SLOT FILE...\n"
    "ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を表示し、変更します。\n"
    "書き換えるバイトと規則はエディタのウィンドウと同じです。\n"
    "\n"
    "  show          日付、名前、資金、36 銘柄、保有株の評価額、借金とその合計を\n"
    "                表示します\n"
    "  set-cash      資金を設定します: AMOUNT は 10 円単位で 0〜2147483647\n"
    "  set-shares    一つの銘柄（番号 1〜36 か銘柄名）または全 36 銘柄の株数を\n"
    "                設定します: COUNT は 10 株単位で 0〜32767\n"
    "  remove-loan   SLOT（1〜5）の借金を免除します。後ろの借金は繰り上がります\n"
    "\n"
    "  --json        show: ファイルごとに JSON オブジェクトを一行ずつ出力します\n"
    "  --dry-run     変わるバイトを表示するだけで、何も書き込みません\n"
    "  --force       ゲームの起動中でも書き込みます\n"
    "  --language ja|en\n"
    "                表示の言語: ja は日本語、en は英語。環境変数\n"
    "                KZ3_LANGUAGE=ja|en でも選べます。どちらもないときはシステムの\n"
    "                言語（Linux では LANGUAGE、LC_ALL、LC_MESSAGES、LANG、Windows\n"
    "                ではユーザーの表示言語）に従い、日本語か未設定なら日本語です。\n"
    "                JSON とドライランのバイトの行はどちらの言語でも同じです\n"
    "  --help        このヘルプを表示して終了します\n"
    "  --version     バージョンとライセンスを表示して終了します\n"
    "  --            以降の引数を、'-' で始まっていても値かファイルとします\n"
    "\n"
    "終了ステータス: 0 すべてのファイルを処理した、1 拒否したファイルがあるか\n"
    "書き込みに失敗した、2 コマンドラインの誤り（このときは何も読み書きしません）。\n");

// Appended to Usage: the copies before writes and the way back; %1 the Windows folder of the
// copies (UsageCopiesWindowsFolder).
inline constexpr TText UsageCopies = KZ3_TEXT(
    "SaveTexts",
    "\n"
    "バックアップ:\n"
    "        kz3save backups FILE...\n"
    "        kz3save restore [--dry-run] [--force] COPY FILE\n"
    "  書き込む前に、そのファイル全体をバックアップのフォルダ（Linux では\n"
    "  $XDG_DATA_HOME/kz3editor/backups、既定は ~/.local/share/kz3editor/backups、\n"
    "  Windows では %1）にコピーします。セーブデータ\n"
    "  ごとに最新の 20 個まで残ります。コピーを作れないときは何も書き込みません。\n"
    "  backups       FILE のバックアップを新しい順に一覧します（作成時刻、ゲーム内の\n"
    "                日付、名前、資金、借金）\n"
    "  restore       COPY のバイトを FILE に書き戻します。COPY はセーブデータで、FILE と\n"
    "                同じ長さでなければなりません。書き戻す前の FILE もバックアップします\n"
    "  --no-backup   書き込む前のバックアップを作りません（環境変数 KZ3_BACKUP=off\n"
    "                でも同じです）\n");
// A name of the system's, the same in every language (a catalogue text holds no other %).
inline constexpr char UsageCopiesWindowsFolder[] = "%LOCALAPPDATA%\\kz3editor\\backups";

// Mistakes in the command line, as CommandLineTexts::RefusalLine tells them; those the editor
// makes too are CommandLineTexts' own.
inline constexpr TText NoCommand = KZ3_TEXT("SaveTexts", "コマンドが指定されていません");
inline constexpr TText UnknownCommand = KZ3_TEXT("SaveTexts", "不明なコマンドです: '%1'");
inline constexpr TText OptionNotForCommand = KZ3_TEXT("SaveTexts", "%1 は %2 と一緒には使えません");
inline constexpr TText MissingAmount =
    KZ3_TEXT("SaveTexts", "set-cash には AMOUNT と一つ以上の FILE が必要です");
inline constexpr TText MissingShares =
    KZ3_TEXT("SaveTexts", "set-shares には STOCK と COUNT と一つ以上の FILE が必要です");
inline constexpr TText MissingSlot =
    KZ3_TEXT("SaveTexts", "remove-loan には SLOT と一つ以上の FILE が必要です");
inline constexpr TText MissingFile = KZ3_TEXT("SaveTexts", "FILE が指定されていません");
inline constexpr TText RestoreWords =
    KZ3_TEXT("SaveTexts", "restore には COPY と FILE を一つずつ指定します");
inline constexpr TText NotANumber =
    KZ3_TEXT("SaveTexts", "'%1' は数値ではありません: 0〜9 の数字だけで書いてください");
inline constexpr TText CashOutOfRange =
    KZ3_TEXT("SaveTexts", "資金 %1 は範囲外です: 0〜2147483647（10 円単位）で指定します");
inline constexpr TText SharesOutOfRange =
    KZ3_TEXT("SaveTexts", "株数 %1 は範囲外です: 0〜32767（10 株単位）で指定します");
inline constexpr TText SlotOutOfRange =
    KZ3_TEXT("SaveTexts", "借金の番号 %1 はありません: 番号は 1〜5 です");
inline constexpr TText UnknownStock =
    KZ3_TEXT("SaveTexts", "銘柄 '%1' はありません: 番号（1〜36）、kz3save show が表示する銘柄名、"
                          "または all を指定します");

// Refusals of one file: "kz3save: <file>: <why>".
inline constexpr char FileLine[] = "kz3save: %1: %2\n";
inline constexpr TText Missing = KZ3_TEXT("SaveTexts", "ファイルがありません");
inline constexpr TText IsFolder = KZ3_TEXT("SaveTexts", "フォルダです。セーブデータではありません");
inline constexpr TText NotRegular =
    KZ3_TEXT("SaveTexts", "通常のファイルではありません（FIFO、デバイス、ソケットのいずれか）。"
                          "セーブデータではありません");
inline constexpr TText LinkLoop = KZ3_TEXT(
    "SaveTexts", "シンボリックリンクの段数が多すぎます（リンクが循環している可能性があります）");
inline constexpr TText CannotOpen =
    KZ3_TEXT("SaveTexts", "読み書き用に開けません（読み取り専用か、他のプログラムが使用中です）");
inline constexpr TText CannotOpenToRead = KZ3_TEXT(
    "SaveTexts", "読み込み用に開けません（読み取りの権限がないか、他のプログラムが使用中です）");
inline constexpr TText TooShort = KZ3_TEXT(
    "SaveTexts", "%1 バイトしかなく、セーブデータとしては短すぎます（6272 バイト以上必要です）");
inline constexpr TText ReadFailed = KZ3_TEXT("SaveTexts", "読み込めませんでした");
inline constexpr TText EmptySlot = KZ3_TEXT("SaveTexts", "借金の番号 %1 には借金がありません");
inline constexpr TText ChangedMeanwhile =
    KZ3_TEXT("SaveTexts", "kz3save が読み込んだ後に変更されたか、短くなりました。"
                          "何も書き込んでいません");
inline constexpr TText CheckReadFailed =
    KZ3_TEXT("SaveTexts", "書き込む前の読み込みに失敗しました。何も書き込んでいません");
inline constexpr TText Busy =
    KZ3_TEXT("SaveTexts", "他のプログラム（kz3save かエディタ）が書き込み中のため、"
                          "ロックできませんでした。何も書き込んでいません");
inline constexpr TText LockFailed =
    KZ3_TEXT("SaveTexts", "システムがロックを拒んだため（ファイルのある場所がロックに対応していない"
                          "可能性があります）、ロックできませんでした。何も書き込んでいません");
inline constexpr TText WriteFailed =
    KZ3_TEXT("SaveTexts", "書き込みに失敗しました。ファイルの内容は元のままです");
inline constexpr TText WriteFailedPartly =
    KZ3_TEXT("SaveTexts", "書き込みに失敗し、元のバイトを戻せませんでした。"
                          "ファイルが一部だけ変更されている可能性があります");
inline constexpr TText CloseFailed =
    KZ3_TEXT("SaveTexts", "変更は書き込みましたが、ファイルを閉じることができませんでした");
inline constexpr TText CopyFailed = KZ3_TEXT(
    "SaveTexts", "書き込む前のバックアップを %1 に作成できなかったため、何も書き込んでいません"
                 "（バックアップなしで続けるには --no-backup を指定するか、KZ3_BACKUP=off を"
                 "設定してください）");
inline constexpr TText NoBackupFolder = KZ3_TEXT(
    "SaveTexts", "バックアップのフォルダ（HOME、XDG_DATA_HOME、LOCALAPPDATA のどれも未設定）");
inline constexpr TText CopyUnreadable =
    KZ3_TEXT("SaveTexts", "コピー %1 を読み込めません。何も書き込んでいません");
inline constexpr TText CopyTooShort =
    KZ3_TEXT("SaveTexts",
             "コピー %1 は %2 バイトしかなく、セーブデータではありません。何も書き込んでいません");
inline constexpr TText CopyOtherLength =
    KZ3_TEXT("SaveTexts", "コピー %1 は %2 バイト、このファイルは %3 バイトです。長さの違うコピーは"
                          "このセーブデータのものではないかもしれないため、書き戻しません。"
                          "何も書き込んでいません");
inline constexpr TText GameRunning = KZ3_TEXT(
    "SaveTexts",
    "kz3save: カザミドリ３が起動中です。ゲームが次にセーブすると、この変更は上書きされます。"
    "何も書き込んでいません（ゲームを終了するか、--force を指定してください）\n");
// Standard output failed (a full disk, a closed file). Nothing is said when its reader went away
// (a closed pipe), as other tools do.
inline constexpr TText OutputFailed =
    KZ3_TEXT("SaveTexts", "kz3save: 標準出力に書き込めず、出力の一部が失われました。"
                          "その後のファイルは読み書きしていません\n");

// What was done, one line per file on standard output: "<file>: <change>". In units of 10 yen
// and 10 shares. A dry run says the same change, so a change reads as done and as proposed.
inline constexpr char Done[] = "%1: %2\n";
inline constexpr TText CashChange = KZ3_TEXT("SaveTexts", "資金 %1 → %2（10 円単位）");
inline constexpr TText SharesChange =
    KZ3_TEXT("SaveTexts", "%1 の株数 %2 → %3（10 株単位）、株式評価額 %4 → %5");
inline constexpr TText AllSharesChange =
    KZ3_TEXT("SaveTexts", "全 36 銘柄の株数 → %1（10 株単位）、株式評価額 %2 → %3");
inline constexpr TText LoanChange =
    KZ3_TEXT("SaveTexts", "借金 %1 を免除（返済日 %2、利率 %3、%4 円）、後ろの借金を繰り上げ。"
                          "借金の合計 %5 → %6（10 円単位）");
inline constexpr TText RestoreChange =
    KZ3_TEXT("SaveTexts", "%1 を書き戻し（%2 バイト）: 日付 %3 → %4、資金 %5 → %6（10 円単位）");
inline constexpr TText RestoreSame =
    KZ3_TEXT("SaveTexts", "%1: すでに %2 と同じバイトです。何も書き込んでいません\n");

// backups: each file's copies, newest first.
inline constexpr TText BackupsHead = KZ3_TEXT("SaveTexts", "%1: バックアップ %2 個（%3）\n");
inline constexpr TText BackupsNone = KZ3_TEXT("SaveTexts", "%1: バックアップはありません（%2）\n");
inline constexpr TText BackupLine = KZ3_TEXT(
    "SaveTexts", "  %1  日付 %2  名前 %3  資金 %4（10 円単位）  借金 %5 件 %6 円\n    %7\n");
inline constexpr TText BackupUnreadable =
    KZ3_TEXT("SaveTexts", "  %1  セーブデータとして読めません\n    %2\n");

// A dry run says the change, then each block the command would write: those lines are data,
// the same in every language.
// A name that reaches the file an earlier name of the same call reached (%1), on standard output
// in place of its result: "<file>: <same>".
inline constexpr TText SameFile =
    KZ3_TEXT("SaveTexts", "%1 と同じファイルです。もう一度は処理しません");
inline constexpr TText DryRun =
    KZ3_TEXT("SaveTexts", "%1: ドライラン、何も書き込んでいません: %2\n");
inline constexpr char Block[] = "  %1 bytes at %2 (%3): %4 -> %5\n";

// show, as text: for a person (a script reads --json). The columns line up in a terminal, where
// a Japanese character is two columns wide.
inline constexpr TText ShowDate = KZ3_TEXT("SaveTexts", "  日付        %1\n");
inline constexpr TText ShowName = KZ3_TEXT("SaveTexts", "  名前        %1\n");
inline constexpr TText ShowCash = KZ3_TEXT("SaveTexts", "  資金        %1 × 10 円 = %2 円\n");
inline constexpr TText ShowStocksHead =
    KZ3_TEXT("SaveTexts", "  株式        No.   株価    保有（10株単位）  銘柄名\n");
inline constexpr char ShowStock[] = "              %1  %2  %3  %4\n";
inline constexpr TText ShowHoldingsValue =
    KZ3_TEXT("SaveTexts", "  株式評価額（セーブデータ上の値）: %1（保有株数 × 株価）\n");
inline constexpr TText ShowLoansHead =
    KZ3_TEXT("SaveTexts", "  借金        番号  返済日      利率  返済額（円）\n");
inline constexpr char ShowLoan[] = "              %1     %2  %3  %4\n";
inline constexpr TText ShowNoLoans = KZ3_TEXT("SaveTexts", "  借金        なし\n");
inline constexpr TText ShowDebt =
    KZ3_TEXT("SaveTexts", "  借金の合計（セーブデータ上の値）: %1 × 10 円 = %2 円\n");

inline constexpr char VersionHead[] = "kz3save %1\n\n";

// The one Fill (Placeholders.h), as these texts' own.
using ::Fill;

} // namespace SaveTexts
