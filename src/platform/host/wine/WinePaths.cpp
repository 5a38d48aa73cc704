/*
 * Turns Windows paths into paths of this machine by walking a Wine prefix's drive links and the
 * real folders behind them. MapWindowsPath asks WinePrefix for the prefix, resolves the drive's
 * link, then has FindEntry match the path's parts one at a time, each against the folder reached
 * so far. The prefix set by UseWinePrefix lives in one process-wide string with no lock, so it has
 * to be set before paths are mapped. Failures raise no error: the caller gets a path that is
 * merely converted or partly matched.
 */
#include "WinePaths.h"

#include "Cp932.h"
#include "WineText.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Join(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + '/' + name;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Without its links, '.' and '..': empty when the path leads nowhere.
std::string CanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::u16string FoldedName(const std::string& name) {
    return wine::CaseFolded(wine::Utf16(name));
}

// The entry of `dir` that is `name`: the exact one when it exists, else the first in name order
// that differs only in case. Empty when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
    // An exact name wins without a scan. stat follows links, so a dangling link fails here, yet
    // the scan below can still find it by name.
    if (name == "." || name == ".." || Exists(Join(dir, name)))
        return name;
    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr)
        return {};
    const std::u16string wanted = FoldedName(name);
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string found = entry->d_name;
        if (found != "." && found != ".." && FoldedName(found) == wanted)
            matches.push_back(found);
    }
    ::closedir(stream);
    // readdir gives no fixed order, so the smallest name keeps the choice stable: for "usr" with
    // "Usr" and "USR" present, "USR" wins.
    return matches.empty() ? std::string() : *std::min_element(matches.begin(), matches.end());
}

std::string& ChosenPrefix() {
    static std::string prefix;
    return prefix;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string HomeFolder() {
    const std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/')
        return home.empty() ? std::string("/") : home;
    // '.' and '..' taken away by name, doubled and trailing '/' dropped.
    std::vector<std::string> parts;
    // "/home/a/../b//" gives home, a, drops a at "..", adds b and skips the empty part: "/home/b".
    // A ".." at the root is ignored.
    for (std::size_t start = 1; start <= home.size();) {
        std::size_t end = home.find('/', start);
        if (end == std::string::npos)
            end = home.size();
        const std::string part = home.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string clean;
    for (const std::string& part : parts)
        clean += '/' + part;
    return clean.empty() ? std::string("/") : clean;
}

std::string WinePrefix() {
    std::string prefix = Environment("WINEPREFIX");
    if (prefix.empty())
        prefix = ChosenPrefix();
    if (prefix.empty())
        prefix = Join(HomeFolder(), ".wine");
    // The size check keeps a prefix of "/" from becoming empty.
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    return prefix;
}

void UseWinePrefix(const std::string& prefix) {
    ChosenPrefix() = prefix;
}

std::string MapWindowsPath(const std::string& windowsPath) {
    // Decoding must come before any work on '\': the second byte of a CP932 character can be 0x5C,
    // and replacing it in the raw bytes would break the character.
    const std::string text = DecodeCp932(windowsPath.data(), windowsPath.size());
    std::string converted = text;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    if (text.size() < 2 || !IsAsciiLetter(text[0]) || text[1] != ':')
        return converted;

    const char drive =
        static_cast<char>(text[0] >= 'A' && text[0] <= 'Z' ? text[0] - 'A' + 'a' : text[0]);
    const std::string link = WinePrefix() + "/dosdevices/" + drive + ':';
    if (!IsFolder(link))
        return converted;
    std::string dir = CanonicalPath(link);
    if (dir.empty())
        return converted;

    // Windows takes '/' as a separator too; empty parts ("C:\", "a\\b") add nothing.
    std::string rest = text.substr(2);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    bool matching = true;
    // For "\KZ3\USR" the parts are "", "KZ3" and "USR"; start then passes the size and ends the
    // loop.
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        if (matching) {
            const std::string entry = FindEntry(dir, part);
            if (!entry.empty()) {
                dir = Join(dir, entry);
                continue;
            }
            // Nothing can exist below a missing part, so the remaining ones are joined as written,
            // without more folder scans.
            matching = false;
        }
        dir = Join(dir, part);
    }
    return dir;
}
