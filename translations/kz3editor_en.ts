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
        <translation>the file name is empty</translation>
    </message>
    <message>
        <source>引数が多すぎます: 開くセーブデータは一つです</source>
        <translation>too many arguments: the editor opens one save file</translation>
    </message>
    <message>
        <source>kz3editor: %1（kz3editor --help を参照）
</source>
        <translation>kz3editor: %1 (see kz3editor --help)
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
    <name>Texts</name>
    <message>
        <source>%03d年%02d月%02d日：</source>
        <translation>%03d-%02d-%02d: </translation>
    </message>
    <message>
        <source>%03d年%02d月%02d日</source>
        <translation>%03d-%02d-%02d</translation>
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
        <source>ファイル選択ダイアログを開けませんでした（%s）。</source>
        <translation>Could not open the file selection dialog (%s).</translation>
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
</context>
</TS>
