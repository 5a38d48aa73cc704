#include "CopyFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

std::vector<fs::path> CopiesOf(const fs::path& save, const fs::path& root) {
    std::vector<fs::path> copies;
    std::error_code error;
    for (const fs::directory_entry& folder : fs::directory_iterator(root, error)) {
        std::ifstream in(folder.path() / "path.txt", std::ios::binary);
        std::string named((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!named.empty() && named.back() == '\n')
            named.pop_back();
#ifdef _WIN32
        const std::u8string utf8(named.begin(), named.end());
        const fs::path path(utf8);
#else
        const fs::path path(named);
#endif
        if (named.empty() || !fs::equivalent(path, save, error))
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), error))
            if (file.path().filename() != "path.txt")
                copies.push_back(file.path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}
