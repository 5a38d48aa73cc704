/*
 * Reads the editor's command line by passing its words to WalkCommandLine with a callback that
 * judges each argument handed to it, and builds the texts for a refusal, the help and the version.
 * The callback gathers the action, the file and --no-backup and counts the arguments, while the
 * language and a refusal come back in the walk's result. The count is judged and the action
 * settled only after the walk. The argc/argv form repacks its words and calls the other one.
 */
#include "EditorCommandLine.h"

#include "Application.h"
#include "Licence.h"
#include "Placeholders.h"

#include <string_view>

using TAction = TCommandLine::TAction;

TCommandLine ParseCommandLine(const std::vector<std::optional<std::string>>& words) {
    TCommandLine line;
    // Counts what claims the whole line, a file or a request for help or the version; --no-backup
    // returns before the count. The callback changes it by reference, so it is read only once the
    // walk is over.
    int given = 0;
    const char* const systemHelp = SystemHelpWord();
    const TCommandLineWalk walk =
        WalkCommandLine(words, TNegativeNumbers::AreOptions, [&](const TArgument& argument) {
            const std::string_view word = argument.Word;
            // Goes with any other option and with a file, as the language does.
            if (argument.Option && word == "--no-backup") {
                line.NoBackup = true;
                return TTaken{};
            }
            ++given;
            // Compared before the options, as the system's word need not begin with '-'; it is
            // null where the system has none.
            if (!argument.Literal && systemHelp != nullptr && word == systemHelp) {
                line.Action = TAction::Help;
                return TTaken{};
            }
            // A lone "-" names a file of that name: the editor reads no standard input.
            if (argument.Option) {
                if (word == "--help")
                    line.Action = TAction::Help;
                else if (word == "--version")
                    line.Action = TAction::Version;
                else
                    return TTaken{false,
                                  TRefusal{CommandLineTexts::UnknownOption, {std::string(word)}}};
                return TTaken{};
            }
            // An empty File stands for no file named, so an empty word must be refused here to be
            // noticed.
            if (word.empty())
                return TTaken{false, TRefusal{CommandLineTexts::EmptyFileName, {}}};
            line.File = word;
            return TTaken{};
        });
    line.Language = walk.Language;
    // A refusal from the walk goes before the count, so the user hears of the particular mistake
    // rather than of too many arguments.
    if (!walk.Refusal && given > 1)
        line.Refusal =
            TRefusal{KZ3_TEXT("CommandLine", "引数が多すぎます: 開くセーブデータは一つです"), {}};
    else
        line.Refusal = walk.Refusal;
    if (line.Refusal)
        line.Action = TAction::Refuse;
    // A file may have been stored before a later word led to a refusal, as in "a.dat --bogus".
    // This has to follow the settling of the action above, or that name would remain.
    if (line.Action != TAction::Run)
        line.File.clear();
    return line;
}

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::optional<std::string>> words;
    // A null word becomes an empty optional instead of being skipped, so the walk still sees it in
    // its place; building a string from null would be undefined.
    for (int i = 1; i < argc; ++i)
        words.push_back(argv[i] != nullptr ? std::optional<std::string>(argv[i]) : std::nullopt);
    return ParseCommandLine(words);
}

std::string RefusalText(const TCommandLine& line) {
    // Gives an empty string for a line that was not refused, so it can be called on either kind.
    return line.Refusal ? line.Refusal->Line("kz3editor") : std::string();
}

std::string UsageText() {
    // The Windows build describes its own language rule and takes no Qt options.
    const char* system = SystemUsageText();
    // The system's own text replaces only the first part; the backup part follows in both cases.
    // Fill puts the Windows folder in at %1, which keeps that path out of the translated text.
    return (system != nullptr
                ? std::string(system)
                : KZ3_TEXT("CommandLine",
                           "使い方: kz3editor [FILE]\n"
                           "ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を編集します。FILE "
                           "を指定すると、起動時に\n"
                           "「選択」で選んだときと同じようにそのファイルを開きます。\n"
                           "\n"
                           "  --help            このヘルプを表示して終了します\n"
                           "  --version         バージョンとライセンスを表示して終了します\n"
                           "  --language ja|en  表示の言語: ja は日本語、en は英語。環境変数 "
                           "KZ3_LANGUAGE=ja|en\n"
                           "                    "
                           "でも選べます。どちらもないときはシステムの言語（LANGUAGE、\n"
                           "                    "
                           "LC_ALL、LC_MESSAGES、LANG）に従い、日本語か未設定なら日本語です\n"
                           "  --                次の引数を、'-' で始まっていてもファイルとします\n"
                           "\n"
                           "Qt のコマンドラインオプションは受け付けません。QT_QPA_PLATFORM や "
                           "QT_STYLE_OVERRIDE\n"
                           "などの環境変数は有効です。\n")
                      .Str()) +
           Fill(KZ3_TEXT(
                    "CommandLine",
                    "\n"
                    "  --no-backup       "
                    "セーブデータを最初に変更する前のバックアップを作りません。\n"
                    "                    環境変数 KZ3_BACKUP=off でも同じです。バックアップは\n"
                    "                    $XDG_DATA_HOME/kz3editor/backups（既定は ~/.local/share/\n"
                    "                    kz3editor/backups、Windows では\n"
                    "                    %1）に、セーブデータごとに\n"
                    "                    最新の 20 個まで残ります。kz3save backups "
                    "で一覧できます\n"),
                // A name of the system's, the same in every language.
                {"%LOCALAPPDATA%\\kz3editor\\backups"});
}

std::string VersionText() {
    // The closing line break must be part of Kz3Licence, as none is added here.
    return std::string("kz3editor ") + Kz3Version + "\n\n" + Kz3Licence;
}
