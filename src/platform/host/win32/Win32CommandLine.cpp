/*
 * Splits the wide command line, drops the words before the program's arguments and converts the
 * rest one by one to UTF-8.
 */
#include "Win32CommandLine.h"

#include "CommandLineWords.h"
#include "Win32Text.h"

#include <windows.h>

#include <cstdlib>

namespace win32 {

std::vector<std::wstring> ArgumentWords(int argc, char** argv) {
    std::vector<std::wstring> words = SplitCommandLine(::GetCommandLineW());
    std::size_t first = 1;
    // With six words and a passed-on argv of argc 3, `first` is 6 - 2 = 4 and the last two stay.
    if (argv != nullptr && argv != __argv && argc >= 1 &&
        static_cast<std::size_t>(argc) <= words.size())
        first = words.size() - static_cast<std::size_t>(argc - 1);
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first));
    return words;
}

std::vector<std::optional<std::string>> ArgumentWordsUtf8(int argc, char** argv) {
    std::vector<std::optional<std::string>> words;
    for (const std::wstring& wide : ArgumentWords(argc, argv)) {
        std::string word = NarrowExact(wide);
        // Empty from a word that was not: the conversion failed.
        if (word.empty() && !wide.empty())
            words.emplace_back(std::nullopt);
        else
            words.emplace_back(std::move(word));
    }
    return words;
}

} // namespace win32
