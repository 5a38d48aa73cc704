// The words of a Windows command line, against the examples Microsoft gives for the C runtime's
// argv, and the program's name, whose quotes are not escapes.

#include "CommandLineWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Shown(const std::vector<std::wstring>& words) {
    std::string shown;
    for (const std::wstring& word : words) {
        shown += '[';
        for (const wchar_t c : word)
            shown += c < 0x80 ? static_cast<char>(c) : '?';
        shown += ']';
    }
    return shown;
}

TEST(CommandLineWords, TheRuntimesDocumentedExamples) {
    struct TCase {
        const wchar_t* Arguments; // after "prog "
        std::vector<std::wstring> Words;
    };
    const TCase cases[] = {
        {LR"("abc" d e)", {L"abc", L"d", L"e"}},
        {LR"("a b c" d e)", {L"a b c", L"d", L"e"}},
        {LR"("ab\"c" "\\" d)", {L"ab\"c", L"\\", L"d"}},
        {LR"(a\\\b d"e f"g h)", {LR"(a\\\b)", L"de fg", L"h"}},
        {LR"(a\\\"b c d)", {LR"(a\"b)", L"c", L"d"}},
        {LR"(a\\\\"b c" d e)", {LR"(a\\b c)", L"d", L"e"}},
        {LR"(a"b"" c d)", {L"ab\" c d"}},
        // Tabs separate too, runs of blanks are one gap, and nothing trails.
        {L"a\t\tb   c \t", {L"a", L"b", L"c"}},
        // An empty pair is an empty word; a quote left open runs to the end.
        {LR"("" x)", {L"", L"x"}},
        {LR"("C:\Program Files\セーブ\AV1.DAT)", {L"C:\\Program Files\\セーブ\\AV1.DAT"}},
        // Backslashes not before a quote stay, also at the end of the line.
        {LR"(C:\dir\ \\server\share\)", {L"C:\\dir\\", L"\\\\server\\share\\"}},
        {L"", {}},
    };
    for (const TCase& c : cases) {
        std::vector<std::wstring> expected{L"prog"};
        expected.insert(expected.end(), c.Words.begin(), c.Words.end());
        const std::vector<std::wstring> words =
            SplitCommandLine(std::wstring(L"prog ") + c.Arguments);
        EXPECT_EQ(words, expected) << Shown(words);
    }
}

TEST(CommandLineWords, TheProgramsNameTakesQuotesButNoEscapes) {
    struct TCase {
        const wchar_t* Line;
        std::vector<std::wstring> Words;
    };
    const TCase cases[] = {
        {LR"("C:\Program Files\kz3editor\kz3editor.exe" --help)",
         {L"C:\\Program Files\\kz3editor\\kz3editor.exe", L"--help"}},
        // A backslash before the closing quote is part of the path.
        {LR"("C:\kz3\" x)", {L"C:\\kz3\\", L"x"}},
        {LR"(C:\Pro"gram Fil"es\a.exe /?)", {L"C:\\Program Files\\a.exe", L"/?"}},
        {LR"(kz3editor.exe)", {L"kz3editor.exe"}},
        {L"", {L""}},
        {L" a", {L"", L"a"}},
    };
    for (const TCase& c : cases) {
        const std::vector<std::wstring> words = SplitCommandLine(c.Line);
        EXPECT_EQ(words, c.Words) << Shown(words);
    }
}

} // namespace
