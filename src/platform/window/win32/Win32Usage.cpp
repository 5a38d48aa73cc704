// The Windows build's --help and /?: its own language rule (Windows' display language) and no
// toolkit, beside the words every build takes. A file of its own, so that only a program with the
// editor's catalogue links it.

#include "Application.h"

#include "Language.h"

const char* SystemUsageText() {
    return KZ3_TEXT("Win32Usage",
                    "使い方: kz3editor [FILE]\n"
                    "ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を編集します。FILE "
                    "を指定すると、起動時に\n"
                    "「選択」で選んだときと同じようにそのファイルを開きます。\n"
                    "\n"
                    "  --help、/?        このヘルプを表示して終了します\n"
                    "  --version         バージョンとライセンスを表示して終了します\n"
                    "  --language ja|en  表示の言語: ja は日本語、en は英語。環境変数 "
                    "KZ3_LANGUAGE=ja|en\n"
                    "                    でも選べます。どちらもないときは Windows "
                    "の表示言語に従い、\n"
                    "                    日本語なら日本語、それ以外なら英語です\n"
                    "  --                次の引数を、'-' で始まっていてもファイルとします\n");
}
