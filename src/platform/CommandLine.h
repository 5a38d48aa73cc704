#pragma once
// What the two programs' command lines share. The words after the program's name are walked
// once, in order: "--" ends the options, --language is taken wherever it stands before it, and
// every other word goes to the program's own parser (EditorCommandLine, SaveCommandLine), which
// says what it means. A mistake is kept as its text's key and the words it names, and made a
// text only once the program's language is set from the same walk: so even the refusal of a
// mistake before --language is in the language it names, and nothing is read twice.
//
// A null word stands for one the system could not spell in UTF-8: it is refused where it stands,
// as no file can be named by it.

#include "Language.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLineTexts {
inline constexpr TText UnknownOption = KZ3_TEXT("CommandLine", "不明なオプションです: '%1'");
inline constexpr TText UnknownLanguage =
    KZ3_TEXT("CommandLine", "--language には ja か en を指定します（'%1'）");
inline constexpr TText EmptyFileName = KZ3_TEXT("CommandLine", "ファイル名が空です");
inline constexpr TText UnspellableArgument = KZ3_TEXT(
    "CommandLine", "ファイル名として使えない引数があります: UTF-16 として不正な文字を含みます");
// A refused command line, one line: %1 the program's name, %2 what is wrong.
inline constexpr TText RefusalLine = KZ3_TEXT("CommandLine", "%1: %2（%1 --help を参照）\n");
} // namespace CommandLineTexts

// A mistake in the command line: its text (CommandLineTexts or the program's own) and the words
// that fill its %1, %2, …, as typed.
struct TRefusal {
    TText Why;
    std::vector<std::string> Words;
    // In the program's language.
    std::string Text() const;
    // The whole line the program shows: "program: <Text> (see program --help)\n".
    std::string Line(std::string_view program) const;
};

// Whether a word such as "-5" is an option (the editor takes no number) or a value (kz3save's
// numbers, where a negative one is then out of range). A lone "-" is a value either way.
enum class TNegativeNumbers { AreOptions, AreValues };

// A word as the program's parser is handed it.
struct TArgument {
    std::string_view Word;
    // Before "--" and written as an option ("-x", "--name").
    bool Option = false;
    // After "--": taken as it is, whatever it looks like.
    bool Literal = false;
};

// What the program's parser says of a word: go on, stop here (--help: the rest is not looked
// at), or refuse.
struct TTaken {
    bool Stop = false;
    std::optional<TRefusal> Refusal;
};

struct TCommandLineWalk {
    // The last --language before "--" that names one, wherever a mistake stands.
    std::optional<TLanguage> Language;
    // The first mistake: a null word, a --language that names none, or the parser's own.
    std::optional<TRefusal> Refusal;
};

// Walks `words` (those after the program's name) and hands each to `take` until it stops or
// refuses. "--language ja", "--language=en"; an empty or missing value names none.
TCommandLineWalk WalkCommandLine(const std::vector<std::optional<std::string>>& words,
                                 TNegativeNumbers numbers,
                                 const std::function<TTaken(const TArgument&)>& take);
