#include "WinePrefixes.h"

#include "WineLauncherFiles.h"
#include "WinePaths.h"
#include "WineRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A launcher's file that names prefixes is a few kilobytes; a larger one is not read at all,
// rather than read in part.
constexpr std::size_t MaxLauncherFileBytes = 1024 * 1024;

// The whole of a regular file of at most `limit` bytes. Opened without blocking, so that a FIFO
// or a device in a file's place cannot hold up start-up.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::uintmax_t>(info.st_size) <= limit) {
        const auto size = static_cast<std::size_t>(info.st_size);
        // Room for one byte more than the file holds tells a file that grew while it was read;
        // it is being written, and is passed over.
        std::string bytes(size + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            failed = n < 0;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got <= size) {
            bytes.resize(got);
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

// The names in `dir` that a `*` matches (none hidden), in byte order.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr)
        return names;
    while (const dirent* entry = ::readdir(stream)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

// The folders in `dir` (links to folders too), as `dir/*` gives them.
TFolders Subfolders(const std::string& dir) {
    TFolders paths;
    for (const std::string& name : Names(dir)) {
        std::string path = dir + '/' + name;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            paths.push_back(std::move(path));
    }
    return paths;
}

std::string ExpandHome(const std::string& path, const std::string& home) {
    if (path == "~")
        return home;
    if (path.starts_with("~/"))
        return home + path.substr(1);
    return path;
}

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A relative path would depend on where the editor was started from.
bool IsAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// The prefixes that Lutris's game files in `dir` name.
TFolders LutrisNamedPrefixes(const std::string& dir, const std::string& home) {
    TFolders prefixes;
    for (const std::string& name : Names(dir)) {
        if (!name.ends_with(".yml") && !name.ends_with(".yaml"))
            continue;
        const std::optional<std::string> text =
            ReadSmallFile(dir + '/' + name, MaxLauncherFileBytes);
        if (!text)
            continue;
        const std::optional<std::string> prefix = LutrisGamePrefix(*text);
        if (!prefix)
            continue;
        std::string path = ExpandHome(*prefix, home);
        if (IsAbsolute(path))
            prefixes.push_back(std::move(path));
    }
    return prefixes;
}

// A prefix Heroic made: a Wine prefix itself, or, for Proton, the folder that holds Proton's
// prefix as pfx.
void AppendHeroicPrefix(TFolders& to, std::string path) {
    std::string proton = path + "/pfx";
    to.push_back(std::move(path));
    to.push_back(std::move(proton));
}

// The prefixes that Heroic's configurations of its games in `dir` name: <appName>.json, with
// the prefix under the game's own appName.
TFolders HeroicNamedPrefixes(const std::string& dir, const std::string& home) {
    TFolders prefixes;
    for (const std::string& name : Names(dir)) {
        if (!name.ends_with(".json") || name.size() == 5)
            continue;
        const std::optional<std::string> text =
            ReadSmallFile(dir + '/' + name, MaxLauncherFileBytes);
        if (!text)
            continue;
        const std::optional<std::string> prefix =
            HeroicGamePrefix(*text, std::string_view(name).substr(0, name.size() - 5));
        if (!prefix)
            continue;
        std::string path = ExpandHome(*prefix, home);
        if (IsAbsolute(path))
            AppendHeroicPrefix(prefixes, std::move(path));
    }
    return prefixes;
}

// The Proton prefixes of one Steam installation: those of its own library and of every library
// its libraryfolders.vdf lists. `seen` holds the libraries already looked at, so that a library
// reached through two installations (~/.steam/steam is commonly a link) is listed once.
TFolders ProtonPrefixes(const std::string& root, std::set<std::pair<dev_t, ino_t>>& seen) {
    TFolders libraries{root};
    if (const std::optional<std::string> text =
            ReadSmallFile(root + "/steamapps/libraryfolders.vdf", MaxLauncherFileBytes)) {
        for (const std::string& library : SteamLibraryPaths(*text)) {
            if (IsAbsolute(library))
                libraries.push_back(library);
        }
    }
    TFolders prefixes;
    for (const std::string& library : libraries) {
        struct stat info {};
        if (::stat(library.c_str(), &info) != 0 || !seen.insert({info.st_dev, info.st_ino}).second)
            continue;
        for (const std::string& app : Subfolders(library + "/steamapps/compatdata"))
            prefixes.push_back(app + "/pfx");
    }
    return prefixes;
}

} // namespace

namespace {

void Add(std::vector<TLauncherPrefix>& to, TLauncher launcher, TFolders paths) {
    for (std::string& path : paths) {
        // A Proton prefix is the pfx in a folder named for the game (Steam's appid).
        std::string_view name = path;
        if (name.ends_with("/pfx"))
            name.remove_suffix(4);
        name = name.substr(name.rfind('/') + 1);
        to.push_back({launcher, std::string(name), std::move(path), {}});
    }
}

} // namespace

std::vector<TLauncherPrefix> LauncherPrefixList(const std::string& home) {
    std::vector<TLauncherPrefix> prefixes;
    Add(prefixes, TLauncher::Wine, {home + "/.wine"});
    Add(prefixes, TLauncher::Lutris, Subfolders(home + "/Games"));
    Add(prefixes, TLauncher::Lutris, LutrisNamedPrefixes(home + "/.config/lutris/games", home));
    // Newer Lutris keeps its game files here when there is no ~/.config/lutris.
    Add(prefixes, TLauncher::Lutris,
        LutrisNamedPrefixes(home + "/.local/share/lutris/games", home));
    // Lutris's Flatpak sees the whole home, so its games go to ~/Games as well; its own
    // configuration and data folders are under ~/.var/app.
    const std::string lutrisFlatpak = home + "/.var/app/net.lutris.Lutris";
    Add(prefixes, TLauncher::LutrisFlatpak,
        LutrisNamedPrefixes(lutrisFlatpak + "/config/lutris/games", home));
    Add(prefixes, TLauncher::LutrisFlatpak,
        LutrisNamedPrefixes(lutrisFlatpak + "/data/lutris/games", home));
    Add(prefixes, TLauncher::Bottles, Subfolders(home + "/.local/share/bottles/bottles"));
    Add(prefixes, TLauncher::BottlesFlatpak,
        Subfolders(home + "/.var/app/com.usebottles.bottles/data/bottles/bottles"));
    Add(prefixes, TLauncher::PlayOnLinux, Subfolders(home + "/.PlayOnLinux/wineprefix"));
    std::set<std::pair<dev_t, ino_t>> libraries;
    Add(prefixes, TLauncher::Steam, ProtonPrefixes(home + "/.steam/steam", libraries));
    Add(prefixes, TLauncher::Steam, ProtonPrefixes(home + "/.local/share/Steam", libraries));
    Add(prefixes, TLauncher::SteamFlatpak,
        ProtonPrefixes(home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam", libraries));
    // Heroic's default folder is the same for its Flatpak; a game set up elsewhere is named by
    // its configuration.
    TFolders heroic;
    for (std::string& prefix : Subfolders(home + "/Games/Heroic/Prefixes/default"))
        AppendHeroicPrefix(heroic, std::move(prefix));
    Add(prefixes, TLauncher::Heroic, std::move(heroic));
    Add(prefixes, TLauncher::Heroic,
        HeroicNamedPrefixes(home + "/.config/heroic/GamesConfig", home));
    Add(prefixes, TLauncher::HeroicFlatpak,
        HeroicNamedPrefixes(
            home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig", home));
    return prefixes;
}

TFolders LauncherPrefixes(const std::string& home) {
    TFolders paths;
    for (TLauncherPrefix& prefix : LauncherPrefixList(home))
        paths.push_back(std::move(prefix.Path));
    return paths;
}

namespace {

// The name Steam gives the game of a Proton prefix <library>/steamapps/compatdata/<appid>/pfx:
// its manifest is <library>/steamapps/appmanifest_<appid>.acf. A game added to Steam from
// elsewhere has no manifest, and no name Proton keeps; nor has an app that is uninstalled while
// its prefix stays.
std::string SteamTitle(const TLauncherPrefix& prefix) {
    const std::string tail = "/steamapps/compatdata/" + prefix.Name + "/pfx";
    if (!IsNumber(prefix.Name) || !prefix.Path.ends_with(tail))
        return {};
    const std::string manifest = prefix.Path.substr(0, prefix.Path.size() - tail.size()) +
                                 "/steamapps/appmanifest_" + prefix.Name + ".acf";
    const std::optional<std::string> text = ReadSmallFile(manifest, MaxLauncherFileBytes);
    if (!text)
        return {};
    return SteamAppName(*text).value_or(std::string());
}

} // namespace

std::vector<TLauncherPrefix> FoundPrefixes(const std::string& home) {
    std::vector<TLauncherPrefix> found;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (TLauncherPrefix& prefix : LauncherPrefixList(home)) {
        struct stat hive {};
        struct stat drive {};
        if (::stat((prefix.Path + "/system.reg").c_str(), &hive) != 0 || !S_ISREG(hive.st_mode) ||
            ::stat((prefix.Path + "/drive_c").c_str(), &drive) != 0 || !S_ISDIR(drive.st_mode) ||
            !seen.insert({hive.st_dev, hive.st_ino}).second)
            continue;
        if (prefix.Launcher == TLauncher::Steam || prefix.Launcher == TLauncher::SteamFlatpak)
            prefix.Title = SteamTitle(prefix);
        found.push_back(std::move(prefix));
    }
    return found;
}

std::string NewestPrefixHolding(const TFolders& prefixes, const char* machineSubKey) {
    struct THive {
        std::string Prefix;
        std::string Path;
        timespec Changed;
    };
    std::vector<THive> hives;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& prefix : prefixes) {
        std::string path = prefix + "/system.reg";
        struct stat info {};
        // Only a regular file can be a hive; anything else could block or be endless.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (!seen.insert({info.st_dev, info.st_ino}).second)
            continue;
        hives.push_back({prefix, std::move(path), info.st_mtim});
    }
    // Newest first; stable, so that of hives changed at the same time the first listed comes
    // first. The first that holds the key is then the newest that does.
    std::stable_sort(hives.begin(), hives.end(), [](const THive& a, const THive& b) {
        return a.Changed.tv_sec != b.Changed.tv_sec ? a.Changed.tv_sec > b.Changed.tv_sec
                                                    : a.Changed.tv_nsec > b.Changed.tv_nsec;
    });
    for (const THive& hive : hives) {
        if (HiveHoldsKey(hive.Path.c_str(), machineSubKey))
            return hive.Prefix;
    }
    return {};
}

void ChooseWinePrefix(const char* machineSubKey) {
    if (const char* set = std::getenv("WINEPREFIX"); set != nullptr && *set != '\0') {
        UseWinePrefix({});
        return;
    }
    UseWinePrefix(NewestPrefixHolding(LauncherPrefixes(HomeFolder()), machineSubKey));
}
