/*
 * Turns the words after the program's name into a TCommandLine and builds the texts for a refusal,
 * the help and the version. ChosenLanguage goes first and refuses nothing, so that the parse can
 * word its refusals in the language asked for. ParseCommandLine then reads the same words
 * strictly, stopping at the first one it cannot accept and judging their number at the end. Both
 * passes share IsLanguageOption and LanguageValue, so they agree on which words the language
 * option uses up.
 */
#include "CommandLine.h"

#include "Application.h"
#include "Licence.h"

#include <string_view>

namespace {

constexpr std::string_view LanguageOption = "--language";

// Starts from a fresh line, so a file or --no-backup gathered before the mistake is dropped.
TCommandLine Refuse(std::string problem) {
    TCommandLine line;
    line.Action = TCommandLine::TAction::Refuse;
    line.Problem = std::move(problem);
    return line;
}

// `text` with %1 replaced by `value`.
std::string Fill(const char* text, std::string_view value) {
    std::string filled = text;
    // Replaces the first %1 alone and does not search the inserted value, so an argument that
    // itself contains %1 is quoted as typed. A text without %1 comes back unchanged.
    if (const std::size_t at = filled.find("%1"); at != std::string::npos)
        filled.replace(at, 2, value);
    return filled;
}

// The value of --language at argv[i] ("--language=en" or "--language en"); `i` moves past it.
// Empty when it has none.
std::string_view LanguageValue(int argc, const char* const* argv, int& i) {
    const std::string_view argument = argv[i];
    // Relies on IsLanguageOption having accepted the word: one longer than the 10 characters of
    // --language has '=' next, so --language=en is cut at 11 and leaves en.
    if (argument.size() > LanguageOption.size())
        return argument.substr(LanguageOption.size() + 1);
    // The next word is taken whatever it looks like, even "--". A null one stays where it is,
    // since no view can be made of it.
    if (i + 1 < argc && argv[i + 1] != nullptr)
        return argv[++i];
    return {};
}

// "--language=" with nothing after it fails the size test at 11 characters, and the parse then
// refuses it as an unknown option.
bool IsLanguageOption(std::string_view argument) {
    return argument == LanguageOption ||
           (argument.size() > LanguageOption.size() + 1 &&
            argument.substr(0, LanguageOption.size() + 1) == "--language=");
}

} // namespace

std::optional<TLanguage> ChosenLanguage(int argc, const char* const* argv) {
    std::optional<TLanguage> chosen;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        const std::string_view argument = argv[i];
        // Words after "--" are files, even one spelled --language=en.
        if (argument == "--")
            break;
        // A name that is not known leaves an earlier choice standing: --language=en --language=xx
        // gives English here, though the parse refuses that line.
        if (IsLanguageOption(argument))
            if (const auto named = LanguageNamed(LanguageValue(argc, argv, i)))
                chosen = named;
    }
    return chosen;
}

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine line;
    // Counts the words that claim the whole line: a file, --help, --version or the system's help
    // word. One is the limit, so --help with a file is refused.
    int given = 0;
    bool optionsEnded = false;
    const char* const systemHelp = SystemHelpWord();
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            return Refuse(KZ3_TEXT("CommandLine", "ファイル名として使えない引数があります: UTF-16 "
                                                  "として不正な文字を含みます")
                              .Str());
        const std::string_view argument = argv[i];
        // Only the first "--" is a separator; a second one runs through to the end of the loop and
        // becomes the file name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // The language goes with any other option and with a file.
        if (!optionsEnded && IsLanguageOption(argument)) {
            const std::string_view value = LanguageValue(argc, argv, i);
            line.Language = LanguageNamed(value);
            if (!line.Language)
                return Refuse(
                    Fill(KZ3_TEXT("CommandLine", "--language には ja か en を指定します（'%1'）"),
                         value));
            continue;
        }
        // Goes with any other option and with a file, as the language does.
        if (!optionsEnded && argument == "--no-backup") {
            line.NoBackup = true;
            continue;
        }
        ++given;
        // Tested apart from the options below because this word need not begin with '-'. The null
        // test comes first, as a view cannot be compared with a null pointer.
        if (!optionsEnded && systemHelp != nullptr && argument == systemHelp) {
            line.Action = TCommandLine::TAction::Help;
            continue;
        }
        // A lone "-" names a file of that name: the editor reads no standard input.
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--help")
                line.Action = TCommandLine::TAction::Help;
            else if (argument == "--version")
                line.Action = TCommandLine::TAction::Version;
            else
                return Refuse(
                    Fill(KZ3_TEXT("CommandLine", "不明なオプションです: '%1'"), argument));
            continue;
        }
        // An empty File means that none was named, so accepting an empty word would hide the
        // mistake.
        if (argument.empty())
            return Refuse(KZ3_TEXT("CommandLine", "ファイル名が空です").Str());
        line.File = argument;
    }
    // Judged after the loop, so a bad word is reported before the count: "a b --bogus" complains
    // of --bogus.
    if (given > 1)
        return Refuse(
            KZ3_TEXT("CommandLine", "引数が多すぎます: 開くセーブデータは一つです").Str());
    if (line.Action != TCommandLine::TAction::Run)
        line.File.clear();
    return line;
}

std::string RefusalText(const std::string& problem) {
    return Fill(KZ3_TEXT("CommandLine", "kz3editor: %1（kz3editor --help を参照）\n"), problem);
}

// The backup folder and the number 20 are written out in the text and follow no constant here, so
// a change to either must be repeated by hand.
std::string UsageText() {
    return KZ3_TEXT(
               "CommandLine",
               "使い方: kz3editor [FILE]\n"
               "ゲーム「カザミドリ３」のセーブデータ (AV?.DAT) を編集します。FILE "
               "を指定すると、起動時に\n"
               "「選択」で選んだときと同じようにそのファイルを開きます。\n"
               "\n"
               "  --help            このヘルプを表示して終了します\n"
               "  --version         バージョンとライセンスを表示して終了します\n"
               "  --language ja|en  表示の言語: ja は日本語、en は英語。環境変数 "
               "KZ3_LANGUAGE=ja|en\n"
               "                    でも選べます。どちらもないときはシステムの言語（LANGUAGE、\n"
               "                    "
               "LC_ALL、LC_MESSAGES、LANG）に従い、日本語か未設定なら日本語です\n"
               "  --                次の引数を、'-' で始まっていてもファイルとします\n"
               "\n"
               "Qt のコマンドラインオプションは受け付けません。QT_QPA_PLATFORM や "
               "QT_STYLE_OVERRIDE\n"
               "などの環境変数は有効です。\n")
               .Str() +
           KZ3_TEXT(
               "CommandLine",
               "\n"
               "  --no-backup       セーブデータを最初に変更する前のバックアップを作りません。\n"
               "                    環境変数 KZ3_BACKUP=off でも同じです。バックアップは\n"
               "                    $XDG_DATA_HOME/kz3editor/backups（既定は ~/.local/share/\n"
               "                    kz3editor/backups、Windows では\n"
               "                    %LOCALAPPDATA%\\kz3editor\\backups）に、セーブデータごとに\n"
               "                    最新の 20 個まで残ります。kz3save backups で一覧できます\n")
               .Str();
}

std::string VersionText() {
    // Nothing is added after the licence: the closing line break has to come from Kz3Licence
    // itself.
    return std::string("kz3editor ") + Kz3Version + "\n\n" + Kz3Licence;
}
