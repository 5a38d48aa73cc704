<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
    <message>
        <source>セーブデータをここにドロップすることもできます。</source>
        <translation>You can also drop a save here.</translation>
    </message>
</context>
</TS>
