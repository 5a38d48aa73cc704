<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>--language には ja か en を指定します（&apos;%1&apos;）</source>
        <translation>--language takes ja or en, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>不明なオプションです: &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ファイル名が空です</source>
        <translation>a file name is empty</translation>
    </message>
    <message>
        <source>ファイル名として使えない引数があります: UTF-16 として不正な文字を含みます</source>
        <translation>an argument cannot be used as a file name: it holds a character that is not valid UTF-16</translation>
    </message>
    <message>
        <source>引数が多すぎます: 開くセーブデータは一つです</source>
        <translation>too many arguments: the editor opens one save file</translation>
    </message>
    <message>
        <source>%1: %2（%1 --help を参照）
</source>
        <translation>%1: %2 (see %1 --help)
</translation>
    </message>
    <message>
        <source>使い方: kz3editor [FILE]
ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を編集します。FILE を指定すると、起動時に
「選択」で選んだときと同じようにそのファイルを開きます。

  --help            このヘルプを表示して終了します
  --version         バージョンとライセンスを表示して終了します
  --language ja|en  表示の言語: ja は日本語、en は英語。環境変数 KZ3_LANGUAGE=ja|en
                    でも選べます。どちらもないときはシステムの言語（LANGUAGE、
                    LC_ALL、LC_MESSAGES、LANG）に従い、日本語か未設定なら日本語です
  --                次の引数を、&apos;-&apos; で始まっていてもファイルとします

Qt のコマンドラインオプションは受け付けません。QT_QPA_PLATFORM や QT_STYLE_OVERRIDE
などの環境変数は有効です。
</source>
        <translation>Usage: kz3editor [FILE]
Edits a save file (AV?.DAT) of the game Kazamidori 3 (カザミドリ３). With FILE, the
editor opens it at start as if it had been chosen with Open.

  --help             show this help and exit
  --version          show the version and the licence and exit
  --language ja|en   the language of the texts: ja Japanese, en English; also the
                     environment variable KZ3_LANGUAGE=ja|en. Without either, the
                     system&apos;s (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): Japanese when it
                     is Japanese or not set, English otherwise
  --                 take the next argument as the file, even if it begins with &apos;-&apos;

Qt&apos;s own command-line options are not taken; its environment variables, such as
QT_QPA_PLATFORM and QT_STYLE_OVERRIDE, are.
</translation>
    </message>
    <message>
        <source>
  --no-backup       セーブデータを最初に変更する前のバックアップを作りません。
                    環境変数 KZ3_BACKUP=off でも同じです。バックアップは
                    $XDG_DATA_HOME/kz3editor/backups（既定は ~/.local/share/
                    kz3editor/backups、Windows では
                    %1）に、セーブデータごとに
                    最新の 20 個まで残ります。kz3save backups で一覧できます
</source>
        <translation>
  --no-backup       make no backup of a save before its first change; so does
                    the environment variable KZ3_BACKUP=off. Backups go to
                    $XDG_DATA_HOME/kz3editor/backups (by default
                    ~/.local/share/kz3editor/backups; on Windows
                    %1), the newest 20 of each
                    save. kz3save backups lists them
</translation>
    </message>
</context>
<context>
    <name>SaveTexts</name>
    <message>
        <source>コマンドが指定されていません</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>不明なコマンドです: &apos;%1&apos;</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 は %2 と一緒には使えません</source>
        <translation>%1 does not go with %2</translation>
    </message>
    <message>
        <source>set-cash には AMOUNT と一つ以上の FILE が必要です</source>
        <translation>set-cash needs an AMOUNT and at least one FILE</translation>
    </message>
    <message>
        <source>set-shares には STOCK と COUNT と一つ以上の FILE が必要です</source>
        <translation>set-shares needs a STOCK, a COUNT and at least one FILE</translation>
    </message>
    <message>
        <source>remove-loan には SLOT と一つ以上の FILE が必要です</source>
        <translation>remove-loan needs a SLOT and at least one FILE</translation>
    </message>
    <message>
        <source>FILE が指定されていません</source>
        <translation>no FILE given</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は数値ではありません: 0〜9 の数字だけで書いてください</source>
        <translation>&apos;%1&apos; is not a number: write the digits 0 to 9 only</translation>
    </message>
    <message>
        <source>資金 %1 は範囲外です: 0〜2147483647（10 円単位）で指定します</source>
        <translation>the cash %1 is out of range: it goes from 0 to 2147483647 (units of 10 yen)</translation>
    </message>
    <message>
        <source>株数 %1 は範囲外です: 0〜32767（10 株単位）で指定します</source>
        <translation>the share count %1 is out of range: it goes from 0 to 32767 (units of 10 shares)</translation>
    </message>
    <message>
        <source>借金の番号 %1 はありません: 番号は 1〜5 です</source>
        <translation>there is no loan slot %1: the slots are 1 to 5</translation>
    </message>
    <message>
        <source>銘柄 &apos;%1&apos; はありません: 番号（1〜36）、kz3save show が表示する銘柄名、または all を指定します</source>
        <translation>there is no stock &apos;%1&apos;: give its number (1 to 36), its name as kz3save show lists it, or all</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>フォルダです。セーブデータではありません</source>
        <translation>is a folder, not a save</translation>
    </message>
    <message>
        <source>通常のファイルではありません（FIFO、デバイス、ソケットのいずれか）。セーブデータではありません</source>
        <translation>is not a regular file (a FIFO, a device or a socket), not a save</translation>
    </message>
    <message>
        <source>シンボリックリンクの段数が多すぎます（リンクが循環している可能性があります）</source>
        <translation>too many levels of symbolic links (they may form a loop)</translation>
    </message>
    <message>
        <source>読み書き用に開けません（読み取り専用か、他のプログラムが使用中です）</source>
        <translation>cannot be opened for reading and writing (read-only, or held by another program)</translation>
    </message>
    <message>
        <source>%1 バイトしかなく、セーブデータとしては短すぎます（6272 バイト以上必要です）</source>
        <translation>is %1 bytes long, too short to be a save (at least 6272)</translation>
    </message>
    <message>
        <source>読み込めませんでした</source>
        <translation>could not be read</translation>
    </message>
    <message>
        <source>借金の番号 %1 には借金がありません</source>
        <translation>loan slot %1 holds no loan</translation>
    </message>
    <message>
        <source>kz3save が読み込んだ後に変更されたか、短くなりました。何も書き込んでいません</source>
        <translation>changed after kz3save read it, or became too short: nothing written</translation>
    </message>
    <message>
        <source>書き込みに失敗しました。ファイルの内容は元のままです</source>
        <translation>writing failed: the file holds what it held before</translation>
    </message>
    <message>
        <source>書き込みに失敗し、元のバイトを戻せませんでした。ファイルが一部だけ変更されている可能性があります</source>
        <translation>writing failed and the old bytes could not be put back: the file may hold part of the change</translation>
    </message>
    <message>
        <source>変更は書き込みましたが、ファイルを閉じることができませんでした</source>
        <translation>the change is written, but the file could not be closed</translation>
    </message>
    <message>
        <source>kz3save: カザミドリ３が起動中です。ゲームが次にセーブすると、この変更は上書きされます。何も書き込んでいません（ゲームを終了するか、--force を指定してください）
</source>
        <translation>kz3save: the game is running, and its next save would overwrite the change: nothing written (close the game, or give --force)
</translation>
    </message>
    <message>
        <source>kz3save: 標準出力に書き込めず、出力の一部が失われました。その後のファイルは読み書きしていません
</source>
        <translation>kz3save: could not write to standard output, so some of the output is lost; no file after that was read or written
</translation>
    </message>
    <message>
        <source>資金 %1 → %2（10 円単位）</source>
        <translation>cash %1 -&gt; %2 (units of 10 yen)</translation>
    </message>
    <message>
        <source>%1 の株数 %2 → %3（10 株単位）、株式評価額 %4 → %5</source>
        <translation>shares of %1 %2 -&gt; %3 (units of 10 shares); value of holdings %4 -&gt; %5</translation>
    </message>
    <message>
        <source>全 36 銘柄の株数 → %1（10 株単位）、株式評価額 %2 → %3</source>
        <translation>shares of all 36 stocks -&gt; %1 (units of 10 shares); value of holdings %2 -&gt; %3</translation>
    </message>
    <message>
        <source>借金 %1 を免除（返済日 %2、利率 %3、%4 円）、後ろの借金を繰り上げ。借金の合計 %5 → %6（10 円単位）</source>
        <translation>loan %1 removed (due %2, rate %3, %4 yen), the loans behind it moved up; debt total %5 -&gt; %6 (units of 10 yen)</translation>
    </message>
    <message>
        <source>%1: ドライラン、何も書き込んでいません: %2
</source>
        <translation>%1: dry run, nothing written: %2
</translation>
    </message>
    <message>
        <source>  日付        %1
</source>
        <translation>  date        %1
</translation>
    </message>
    <message>
        <source>  名前        %1
</source>
        <translation>  name        %1
</translation>
    </message>
    <message>
        <source>  資金        %1 × 10 円 = %2 円
</source>
        <translation>  cash        %1 x 10 yen = %2 yen
</translation>
    </message>
    <message>
        <source>  株式        No.   株価    保有（10株単位）  銘柄名
</source>
        <translation>  stocks      no.  price  held (x 10 shares)  name
</translation>
    </message>
    <message>
        <source>  株式評価額（セーブデータ上の値）: %1（保有株数 × 株価）
</source>
        <translation>  value of holdings, as stored: %1 (shares held x price)
</translation>
    </message>
    <message>
        <source>  借金        番号  返済日      利率  返済額（円）
</source>
        <translation>  loans       slot  due         rate  amount (yen)
</translation>
    </message>
    <message>
        <source>  借金        なし
</source>
        <translation>  loans       none
</translation>
    </message>
    <message>
        <source>  借金の合計（セーブデータ上の値）: %1 × 10 円 = %2 円
</source>
        <translation>  debt total, as stored: %1 x 10 yen = %2 yen
</translation>
    </message>
    <message>
        <source>使い方: kz3save show [--json] FILE...
        kz3save set-cash [--dry-run] [--force] AMOUNT FILE...
        kz3save set-shares [--dry-run] [--force] STOCK|all COUNT FILE...
        kz3save remove-loan [--dry-run] [--force] SLOT FILE...
ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を表示し、変更します。
書き換えるバイトと規則はエディタのウィンドウと同じです。

  show          日付、名前、資金、36 銘柄、保有株の評価額、借金とその合計を
                表示します
  set-cash      資金を設定します: AMOUNT は 10 円単位で 0〜2147483647
  set-shares    一つの銘柄（番号 1〜36 か銘柄名）または全 36 銘柄の株数を
                設定します: COUNT は 10 株単位で 0〜32767
  remove-loan   SLOT（1〜5）の借金を免除します。後ろの借金は繰り上がります

  --json        show: ファイルごとに JSON オブジェクトを一行ずつ出力します
  --dry-run     変わるバイトを表示するだけで、何も書き込みません
  --force       ゲームの起動中でも書き込みます
  --language ja|en
                表示の言語: ja は日本語、en は英語。環境変数
                KZ3_LANGUAGE=ja|en でも選べます。どちらもないときはシステムの
                言語（Linux では LANGUAGE、LC_ALL、LC_MESSAGES、LANG、Windows
                ではユーザーの表示言語）に従い、日本語か未設定なら日本語です。
                JSON とドライランのバイトの行はどちらの言語でも同じです
  --help        このヘルプを表示して終了します
  --version     バージョンとライセンスを表示して終了します
  --            以降の引数を、&apos;-&apos; で始まっていても値かファイルとします

終了ステータス: 0 すべてのファイルを処理した、1 拒否したファイルがあるか
書き込みに失敗した、2 コマンドラインの誤り（このときは何も読み書きしません）。
</source>
        <translation>Usage: kz3save show [--json] FILE...
       kz3save set-cash [--dry-run] [--force] AMOUNT FILE...
       kz3save set-shares [--dry-run] [--force] STOCK|all COUNT FILE...
       kz3save remove-loan [--dry-run] [--force] SLOT FILE...
Shows and changes save files (AV?.DAT) of the game Kazamidori 3 (カザミドリ３), with
the same bytes and rules as the editor&apos;s window.

  show          the date, name, cash, the 36 stocks, the value of the holdings,
                the loans and the total debt
  set-cash      sets the cash: AMOUNT in units of 10 yen, 0 to 2147483647
  set-shares    sets the shares held of one stock (its number 1 to 36 or its name)
                or of all 36: COUNT in units of 10 shares, 0 to 32767
  remove-loan   removes the loan in SLOT (1 to 5); the loans behind it move up

  --json        show: one JSON object per file, one per line
  --dry-run     say which bytes would change, write nothing
  --force       write even while the game is running
  --language ja|en
                the language of the texts: ja Japanese, en English; also the
                environment variable KZ3_LANGUAGE=ja|en. Without either, the
                system&apos;s (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on Linux, the
                user&apos;s display language on Windows): Japanese when it is
                Japanese or unset. The JSON and the dry run&apos;s lines of bytes
                are the same in both
  --help        show this help and exit
  --version     show the version and the licence and exit
  --            take every later argument as a value or a file

Exit status: 0 every file done, 1 a file refused or a write failed, 2 a mistake in the
command line (nothing is read or written then).
</translation>
    </message>
    <message>
        <source>
バックアップ:
        kz3save backups FILE...
        kz3save restore [--dry-run] [--force] COPY FILE
  書き込む前に、そのファイル全体をバックアップのフォルダ（Linux では
  $XDG_DATA_HOME/kz3editor/backups、既定は ~/.local/share/kz3editor/backups、
  Windows では %1）にコピーします。セーブデータ
  ごとに最新の 20 個まで残ります。コピーを作れないときは何も書き込みません。
  backups       FILE のバックアップを新しい順に一覧します（作成時刻、ゲーム内の
                日付、名前、資金、借金）
  restore       COPY のバイトを FILE に書き戻します。COPY はセーブデータで、FILE と
                同じ長さでなければなりません。書き戻す前の FILE もバックアップします
  --no-backup   書き込む前のバックアップを作りません（環境変数 KZ3_BACKUP=off
                でも同じです）
</source>
        <translation>
Backups:
        kz3save backups FILE...
        kz3save restore [--dry-run] [--force] COPY FILE
  Before it writes, kz3save copies the whole file into the backup folder (on
  Linux $XDG_DATA_HOME/kz3editor/backups, by default
  ~/.local/share/kz3editor/backups; on Windows %1).
  The newest 20 of each save are kept. When no copy can be made, nothing is
  written.
  backups       lists FILE&apos;s backups, newest first (when made, the in-game
                date, name, cash, loans)
  restore       writes COPY&apos;s bytes back into FILE. COPY must be a save of
                FILE&apos;s length. FILE as it was is backed up first
  --no-backup   makes no backup before writing (so does the environment
                variable KZ3_BACKUP=off)
</translation>
    </message>
    <message>
        <source>restore には COPY と FILE を一つずつ指定します</source>
        <translation>restore takes one COPY and one FILE</translation>
    </message>
    <message>
        <source>書き込む前のバックアップを %1 に作成できなかったため、何も書き込んでいません（バックアップなしで続けるには --no-backup を指定するか、KZ3_BACKUP=off を設定してください）</source>
        <translation>no backup could be made in %1 before writing, so nothing was written (to go on without backups, give --no-backup or set KZ3_BACKUP=off)</translation>
    </message>
    <message>
        <source>バックアップのフォルダ（HOME、XDG_DATA_HOME、LOCALAPPDATA のどれも未設定）</source>
        <translation>the backup folder (none of HOME, XDG_DATA_HOME, LOCALAPPDATA is set)</translation>
    </message>
    <message>
        <source>コピー %1 を読み込めません。何も書き込んでいません</source>
        <translation>cannot read the copy %1; nothing written</translation>
    </message>
    <message>
        <source>コピー %1 は %2 バイトしかなく、セーブデータではありません。何も書き込んでいません</source>
        <translation>the copy %1 has only %2 bytes and is no save; nothing written</translation>
    </message>
    <message>
        <source>コピー %1 は %2 バイト、このファイルは %3 バイトです。長さの違うコピーはこのセーブデータのものではないかもしれないため、書き戻しません。何も書き込んでいません</source>
        <translation>the copy %1 has %2 bytes, this file %3: a copy of another length may be of another save and is not written back; nothing written</translation>
    </message>
    <message>
        <source>%1 を書き戻し（%2 バイト）: 日付 %3 → %4、資金 %5 → %6（10 円単位）</source>
        <translation>restored %1 (%2 bytes): date %3 -&gt; %4, cash %5 -&gt; %6 (units of 10 yen)</translation>
    </message>
    <message>
        <source>%1: すでに %2 と同じバイトです。何も書き込んでいません
</source>
        <translation>%1: already holds the bytes of %2; nothing written
</translation>
    </message>
    <message>
        <source>%1: バックアップ %2 個（%3）
</source>
        <translation>%1: %2 backup(s) in %3
</translation>
    </message>
    <message>
        <source>%1: バックアップはありません（%2）
</source>
        <translation>%1: no backups (%2)
</translation>
    </message>
    <message>
        <source>  %1  日付 %2  名前 %3  資金 %4（10 円単位）  借金 %5 件 %6 円
    %7
</source>
        <translation>  %1  date %2  name %3  cash %4 (units of 10 yen)  loans %5, %6 yen
    %7
</translation>
    </message>
    <message>
        <source>  %1  セーブデータとして読めません
    %2
</source>
        <translation>  %1  cannot be read as a save
    %2
</translation>
    </message>
    <message>
        <source>読み込み用に開けません（読み取りの権限がないか、他のプログラムが使用中です）</source>
        <translation>cannot be opened for reading (no permission to read, or held by another program)</translation>
    </message>
    <message>
        <source>書き込む前の読み込みに失敗しました。何も書き込んでいません</source>
        <translation>reading it before the write failed: nothing written</translation>
    </message>
    <message>
        <source>他のプログラム（kz3save かエディタ）が書き込み中のため、ロックできませんでした。何も書き込んでいません</source>
        <translation>could not be locked, as another program (kz3save or the editor) is writing it: nothing written</translation>
    </message>
    <message>
        <source>システムがロックを拒んだため（ファイルのある場所がロックに対応していない可能性があります）、ロックできませんでした。何も書き込んでいません</source>
        <translation>could not be locked, as the system refused the lock (the file system it is on may not support locks): nothing written</translation>
    </message>
    <message>
        <source>%1 と同じファイルです。もう一度は処理しません</source>
        <translation>the same file as %1: not done again</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>カザミドリ３ Editor</source>
        <translation>Kazamidori 3 Editor</translation>
    </message>
    <message>
        <source>データ選択</source>
        <translation>Choose a save</translation>
    </message>
    <message>
        <source>カザミドリ３&#x3000;セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*</source>
        <translation>Kazamidori 3 saves|AV?.DAT|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>---年--月--日：－－－－－－－－</source>
        <translation>----------: --------</translation>
    </message>
    <message>
        <source>資金</source>
        <translation>Cash</translation>
    </message>
    <message>
        <source>銘柄</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>株数</source>
        <translation>Shares</translation>
    </message>
    <message>
        <source>借金</source>
        <translation>Loans</translation>
    </message>
    <message>
        <source>× 10 円</source>
        <translation>× 10 yen</translation>
    </message>
    <message>
        <source>× 10 株</source>
        <translation>× 10 shares</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>返済日</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>利率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>返済額</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>210億円</source>
        <translation>21bn yen</translation>
    </message>
    <message>
        <source>資金調達</source>
        <translation>Set cash</translation>
    </message>
    <message>
        <source>99,990株</source>
        <translation>99,990 sh</translation>
    </message>
    <message>
        <source>株式購入</source>
        <translation>Set shares</translation>
    </message>
    <message>
        <source>借金免除</source>
        <translation>Clear loan</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
</context>
<context>
    <name>TOpenDialog</name>
    <message>
        <source>隠しフォルダを表示(&amp;H)</source>
        <translation>Show &amp;hidden folders</translation>
    </message>
    <message>
        <source>カザミドリ３ %1</source>
        <translation>Kazamidori 3 %1</translation>
    </message>
    <message>
        <source>バックアップ</source>
        <translation>Backups</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>%1年%2月%3日：</source>
        <translation>%1-%2-%3: </translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation>%1-%2-%3</translation>
    </message>
    <message>
        <source>作業領域の確保に失敗しました。</source>
        <translation>Could not reserve the working memory.</translation>
    </message>
    <message>
        <source>ファイルのオープンに失敗しました。</source>
        <translation>Could not open the file.</translation>
    </message>
    <message>
        <source>ファイル名を正しく扱えないため、このファイルは開けません。</source>
        <translation>This file cannot be opened: its name cannot be handled correctly.</translation>
    </message>
    <message>
        <source>セーブデータの読み込みに失敗しました。</source>
        <translation>Could not read the save data.</translation>
    </message>
    <message>
        <source>ファイルの書き込みに失敗しました。</source>
        <translation>Could not write the file.</translation>
    </message>
    <message>
        <source>ファイルの書き込みに失敗しました。ファイルが一部だけ変更されている可能性があります。</source>
        <translation>Could not write the file. The file may have been changed only in part.</translation>
    </message>
    <message>
        <source>変更は書き込みましたが、ファイルを閉じることができませんでした。</source>
        <translation>The change was written, but the file could not be closed.</translation>
    </message>
    <message>
        <source>セーブデータが読み込み後に他のプログラムによって変更されていました。読み込み直しました。</source>
        <translation>Another program changed the save data after it was read. It has been read again.</translation>
    </message>
    <message>
        <source>カザミドリ３が起動中です。ゲームがセーブすると、この変更は上書きされます。</source>
        <translation>Kazamidori 3 is running. When the game saves, it will overwrite this change.</translation>
    </message>
    <message>
        <source>借金の一覧が変わったため、借金免除は実行しませんでした。</source>
        <translation>The list of loans has changed, so no loan was cleared.</translation>
    </message>
    <message>
        <source>元に戻す変更が変わったため、元に戻しませんでした。</source>
        <translation>The change to undo has changed, so nothing was undone.</translation>
    </message>
    <message>
        <source>ファイル選択ダイアログを開けませんでした（%1）。</source>
        <translation>Could not open the file selection dialog (%1).</translation>
    </message>
    <message>
        <source>セーブデータが選択されていません。</source>
        <translation>No save data is chosen.</translation>
    </message>
    <message>
        <source>銘柄が選択されていません。</source>
        <translation>No stock is chosen.</translation>
    </message>
    <message>
        <source>借金が選択されていません。</source>
        <translation>No loan is chosen.</translation>
    </message>
    <message>
        <source>資金調達を実行します。</source>
        <translation>The cash will be set.</translation>
    </message>
    <message>
        <source>資金調達を実行しました。</source>
        <translation>The cash has been set.</translation>
    </message>
    <message>
        <source>株式購入を実行します。</source>
        <translation>The shares will be set.</translation>
    </message>
    <message>
        <source>株式購入を実行しました。</source>
        <translation>The shares have been set.</translation>
    </message>
    <message>
        <source>借金免除を実行します。</source>
        <translation>The loan will be cleared.</translation>
    </message>
    <message>
        <source>借金免除を実行しました。</source>
        <translation>The loan has been cleared.</translation>
    </message>
    <message>
        <source>直前の変更を元に戻します。</source>
        <translation>The last change will be undone.</translation>
    </message>
    <message>
        <source>変更を元に戻しました。</source>
        <translation>The change has been undone.</translation>
    </message>
    <message>
        <source>書き込む前のバックアップを作成できなかったため、何も書き込みませんでした。
バックアップなしで続けるには、kz3editor を --no-backup を付けて起動するか、環境変数 KZ3_BACKUP=off を設定してください。</source>
        <translation>No backup could be made before writing, so nothing was written.
To go on without backups, start kz3editor with --no-backup or set the environment variable KZ3_BACKUP=off.</translation>
    </message>
    <message>
        <source>書き込む前のセーブデータの読み込みに失敗しました。何も書き込んでいません。</source>
        <translation>Could not read the save data before writing. Nothing was written.</translation>
    </message>
    <message>
        <source>他のプログラムがセーブデータに書き込み中のため、ロックできませんでした。何も書き込んでいません。</source>
        <translation>Another program is writing the save data, so it could not be locked. Nothing was written.</translation>
    </message>
    <message>
        <source>システムがロックを拒んだため（セーブデータのある場所がロックに対応していない可能性があります）、ロックできませんでした。何も書き込んでいません。</source>
        <translation>The system refused to lock the save data (the file system it is on may not support locks), so nothing was written.</translation>
    </message>
</context>
<context>
    <name>Web</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>セーブデータをここにドロップすることもできます。</source>
        <translation>You can also drop a save here.</translation>
    </message>
    <message>
        <source>このブラウザはファイルを直接書き換えられません。変更はこのページの中にあります。変更したセーブデータをダウンロードし、元のファイル（ゲームの USR フォルダ）と置き換えてください。</source>
        <translation>This browser cannot change the file in place: the changes are in this page only. Download the changed save and put it back in place of the original (in the game&apos;s USR folder).</translation>
    </message>
    <message>
        <source>変更したセーブデータ %1 をダウンロード</source>
        <translation>Download the changed save %1</translation>
    </message>
    <message>
        <source>最初の変更の前の %1 のコピーをダウンロード</source>
        <translation>Download the copy of %1 from before its first change</translation>
    </message>
    <message>
        <source>編集を終了しました。このタブは閉じてかまいません。</source>
        <translation>The editor has ended. You may close this tab.</translation>
    </message>
    <message>
        <source>このブラウザではエディタを動かせません（WebAssembly がありません）。</source>
        <translation>This browser cannot run the editor (it has no WebAssembly).</translation>
    </message>
</context>
<context>
    <name>Win32Usage</name>
    <message>
        <source>使い方: kz3editor [FILE]
ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を編集します。FILE を指定すると、起動時に
「選択」で選んだときと同じようにそのファイルを開きます。

  --help、/?        このヘルプを表示して終了します
  --version         バージョンとライセンスを表示して終了します
  --language ja|en  表示の言語: ja は日本語、en は英語。環境変数 KZ3_LANGUAGE=ja|en
                    でも選べます。どちらもないときは Windows の表示言語に従い、
                    日本語なら日本語、それ以外なら英語です
  --                次の引数を、&apos;-&apos; で始まっていてもファイルとします
</source>
        <translation>Usage: kz3editor [FILE]
Edits a save file (AV?.DAT) of the game Kazamidori 3 (カザミドリ３). With FILE, the
editor opens it at start as if it had been chosen with Open.

  --help, /?         show this help and exit
  --version          show the version and the licence and exit
  --language ja|en   the language of the texts: ja Japanese, en English; also the
                     environment variable KZ3_LANGUAGE=ja|en. Without either, Windows&apos;
                     display language: Japanese when it is Japanese, English otherwise
  --                 take the next argument as the file, even if it begins with &apos;-&apos;
</translation>
    </message>
</context>
</TS>
