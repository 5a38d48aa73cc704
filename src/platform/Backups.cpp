// The rules of the copies, the same on every system: names, the folder of a save, which copies
// stay. The calls on the disk are the system's (TBackupCalls).
//
// The folder's digest is FNV-1a, written here: it only tells saves apart in a folder's name
// (path.txt says which save it is), and a hash library for that would be one more thing for the
// static Windows build to carry.

#include "Backups.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace backups {

namespace {

constexpr std::string_view PathFile = "path.txt";
constexpr std::string_view CopyExtension = ".bak";
constexpr std::string_view TemporaryPrefix = ".writing-";
// "2027-01-03_10-45-12_345.bak"
constexpr std::size_t CopyNameSize = 23 + CopyExtension.size();

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex32(std::uint64_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x",
                  static_cast<unsigned>((value ^ (value >> 32)) & 0xFFFFFFFFu));
    return text;
}

// The part of a path after its last separator (either slash, and a drive's colon).
std::string_view LastPart(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    const std::size_t at = path.find_last_of("/\\:");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view ParentOf(std::string_view path) {
    const std::string_view last = LastPart(path);
    path.remove_suffix(path.size() - (last.data() - path.data()));
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    return path;
}

// A part of a folder's name: characters Windows forbids and control characters become '_', and
// it is cut to a length every file system takes, never inside a UTF-8 character. Other bytes stay
// as they are: on Linux a name that is not UTF-8 keeps its bytes.
std::string NamePart(std::string_view part) {
    std::string name;
    for (const char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        name += byte < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos
                    ? '_'
                    : c;
    }
    constexpr std::size_t Longest = 48;
    if (name.size() > Longest) {
        std::size_t cut = Longest;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    return name;
}

bool IsCopyName(std::string_view name) {
    if (name.size() != CopyNameSize || name.substr(23) != CopyExtension)
        return false;
    constexpr std::string_view shape = "dddd-dd-dd_dd-dd-dd_ddd";
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                            : name[i] != shape[i])
            return false;
    return true;
}

// In milliseconds, which reach far past any name's year (nanoseconds end in 2262).
using TCopyTime = std::chrono::sys_time<std::chrono::milliseconds>;

std::string CopyName(TCopyTime when) {
    using namespace std::chrono;
    const auto ms = when;
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss time{ms - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u_%02d-%02d-%02d_%03d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()),
                  int(time.subseconds().count()));
    return std::string(text) + std::string(CopyExtension);
}

TCopyTime TimeOfName(std::string_view name) {
    using namespace std::chrono;
    const auto number = [name](std::size_t at, std::size_t size) {
        int value = 0;
        for (std::size_t i = at; i < at + size; ++i)
            value = value * 10 + (name[i] - '0');
        return value;
    };
    const sys_days day{year{number(0, 4)} / number(5, 2) / number(8, 2)};
    return day + hours{number(11, 2)} + minutes{number(14, 2)} + seconds{number(17, 2)} +
           milliseconds{number(20, 3)};
}

std::vector<std::string> CopyNames(std::vector<std::string> files) {
    std::vector<std::string> names;
    for (std::string& name : files)
        if (IsCopyName(name))
            names.push_back(std::move(name));
    // The names are times of one width: their order is the copies'.
    std::sort(names.rbegin(), names.rend());
    return names;
}

std::string PathText(const std::string& fullPath) {
    return fullPath + "\n";
}

// The folder for `fullPath`: its name, and on the rare path whose digest another save's folder
// already has (path.txt says another path), the same with a number after it. `named`, when
// given, tells whether its path.txt names the path already.
std::string FolderFor(const std::string& fullPath, bool* named = nullptr) {
    const TBackupCalls& calls = BackupCalls();
    const std::string root = calls.Root();
    if (root.empty())
        return {};
    const std::string_view file = LastPart(fullPath);
    const std::string_view folder = LastPart(ParentOf(fullPath));
    std::string base = NamePart(folder);
    for (const std::string& part : {NamePart(file), Hex32(Fnv1a(fullPath))}) {
        if (!base.empty())
            base += '_';
        base += part;
    }
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const std::string candidate = calls.Join(root, name);
        std::vector<std::uint8_t> held;
        const std::string text = PathText(fullPath);
        const bool read = calls.ReadAll(calls.Join(candidate, std::string(PathFile)), held);
        const bool same = read && std::string(held.begin(), held.end()) == text;
        if (n == 9 || !read || same) {
            if (named != nullptr)
                *named = same;
            return candidate;
        }
    }
}

} // namespace

bool CopiesWantedByEnvironment() {
    const char* value = std::getenv("KZ3_BACKUP");
    if (value == nullptr)
        return true;
    std::string folded(value);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded != "off";
}

std::string BackupRoot() {
    return BackupCalls().Root();
}

TBackupCalls& BackupCalls() {
    static TBackupCalls calls = SystemBackupCalls();
    return calls;
}

std::string FolderOfSave(const std::string& savePath) {
    return FolderFor(BackupCalls().FullPath(savePath));
}

TKeepResult KeepCopy(const std::string& savePath, const std::vector<std::uint8_t>& bytes) {
    const TBackupCalls& calls = BackupCalls();
    const std::string fullPath = calls.FullPath(savePath);
    bool named = false;
    const std::string folder = FolderFor(fullPath, &named);
    if (folder.empty() || !calls.MakeFolders(folder))
        return {};
    const std::string text = PathText(fullPath);
    if (!named && !calls.WriteFlushed(calls.Join(folder, std::string(PathFile)),
                                      std::vector<std::uint8_t>(text.begin(), text.end())))
        return {};

    // A temporary copy is only there while a copy is made, which the save's lock lets one program
    // do at a time: one found now is what a killed run left.
    std::vector<std::string> files = calls.FileNames(folder);
    for (const std::string& name : files)
        if (name.starts_with(TemporaryPrefix))
            calls.Remove(calls.Join(folder, name));

    std::vector<std::string> names = CopyNames(std::move(files));
    std::vector<std::uint8_t> held;
    if (!names.empty()) {
        const std::string newest = calls.Join(folder, names.front());
        if (calls.ReadAll(newest, held) && held == bytes)
            return {TKept::SameAsNewest, newest};
    }

    // Named by now; a copy of the same millisecond, or one after the clock was set back, takes
    // the millisecond after the newest, so the names keep the copies' order.
    auto when = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    if (!names.empty() && CopyName(when) <= names.front())
        when = TimeOfName(names.front()) + std::chrono::milliseconds(1);
    const std::string name = CopyName(when);

    std::random_device random;
    const std::string temporary =
        calls.Join(folder, std::string(TemporaryPrefix) +
                               Hex32((std::uint64_t(random()) << 32) | random()) + ".tmp");
    const std::string copy = calls.Join(folder, name);
    if (!calls.WriteFlushed(temporary, bytes) || !calls.RenameNew(temporary, copy)) {
        calls.Remove(temporary);
        return {};
    }

    // With the new one the newest, the older ones beyond the kept number go.
    for (std::size_t i = KeptCopies - 1; i < names.size(); ++i)
        calls.Remove(calls.Join(folder, names[i]));
    return {TKept::Made, copy};
}

std::vector<std::string> CopiesOfSave(const std::string& savePath) {
    const std::string folder = FolderOfSave(savePath);
    std::vector<std::string> copies;
    if (folder.empty())
        return copies;
    for (const std::string& name : CopyNames(BackupCalls().FileNames(folder)))
        copies.push_back(BackupCalls().Join(folder, name));
    return copies;
}

std::string TimeOfCopy(const std::string& copyPath) {
    const std::string name(LastPart(copyPath));
    if (!IsCopyName(name))
        return {};
    std::string time = name.substr(0, 19);
    time[10] = ' ';
    time[13] = time[16] = ':';
    return time + " UTC";
}

} // namespace backups
