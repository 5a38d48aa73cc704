// The C runtime's rules, as Microsoft documents them for argv ("Parsing C++ command-line
// arguments"), which is what a user who quotes for any other Windows program expects:
//   - Words are separated by spaces and tabs.
//   - The program's name ends at the first space or tab outside quotes; each quote only turns
//     quoting on or off and is dropped, and a backslash is a backslash (a path may end in one).
//   - In the arguments, 2n backslashes before a quote give n backslashes and the quote turns
//     quoting on or off; 2n+1 give n backslashes and a literal quote. Backslashes before anything
//     else are kept as they are.
//   - Inside quotes, "" gives one literal quote and quoting goes on.
//   - A quote left open runs to the end of the line.
// CommandLineToArgvW ends the quoting after "" inside quotes (a"b"" c d gives three words there,
// one here), and the C runtimes of the years differ on it too. The programs ask neither: one
// splitting, so that the words a test driver counts and the words the program reads are the same.

#include "CommandLineWords.h"

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

} // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> words;
    std::size_t at = 0;

    std::wstring name;
    for (bool quoted = false; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
        if (line[at] == L'"')
            quoted = !quoted;
        else
            name += line[at];
    }
    words.push_back(std::move(name));

    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            return words;
        std::wstring word;
        bool quoted = false;
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == L'\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == L'"') {
                word.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    word += L'"';
                } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    word += L'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
                continue;
            }
            word.append(backslashes, L'\\');
            if (backslashes == 0 && at < line.size())
                word += line[at++];
        }
        words.push_back(std::move(word));
    }
}
