#include "WinePrefixes.h"

#include "LauncherFiles.h"
#include "Registry.h"
#include "WinePaths.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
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
std::optional<std::string> ReadSmallFile(const QString& path, std::size_t limit) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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

// The names in `dir` that a `*` matches (none hidden), in byte order. Read with readdir
// rather than QDir, whose first listing costs more than all of these together.
std::vector<std::string> Names(const QString& dir) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(QFile::encodeName(dir).constData());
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
QStringList Subfolders(const QString& dir) {
    QStringList paths;
    for (const std::string& name : Names(dir)) {
        const QString path = dir + u'/' + QFile::decodeName(name.c_str());
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            paths += path;
    }
    return paths;
}

QString ExpandHome(const QString& path, const QString& home) {
    if (path == u"~")
        return home;
    if (path.startsWith(u"~/"))
        return home + path.mid(1);
    return path;
}

// The prefixes that Lutris's game files in `dir` name.
QStringList LutrisNamedPrefixes(const QString& dir, const QString& home) {
    QStringList prefixes;
    for (const std::string& name : Names(dir)) {
        if (!name.ends_with(".yml") && !name.ends_with(".yaml"))
            continue;
        const std::optional<std::string> text =
            ReadSmallFile(dir + u'/' + QFile::decodeName(name.c_str()), MaxLauncherFileBytes);
        if (!text)
            continue;
        const std::optional<std::string> prefix = LutrisGamePrefix(*text);
        if (!prefix)
            continue;
        const QString path = ExpandHome(QString::fromStdString(*prefix), home);
        // A relative path would depend on where the editor was started from.
        if (QDir::isAbsolutePath(path))
            prefixes += path;
    }
    return prefixes;
}

// The Proton prefixes of one Steam installation: those of its own library and of every library
// its libraryfolders.vdf lists. `seen` holds the libraries already looked at, so that a library
// reached through two installations (~/.steam/steam is commonly a link) is listed once.
QStringList ProtonPrefixes(const QString& root, std::set<std::pair<dev_t, ino_t>>& seen) {
    QStringList libraries{root};
    if (const std::optional<std::string> text = ReadSmallFile(
            root + QStringLiteral("/steamapps/libraryfolders.vdf"), MaxLauncherFileBytes)) {
        for (const std::string& path : SteamLibraryPaths(*text)) {
            const QString library = QString::fromStdString(path);
            if (QDir::isAbsolutePath(library))
                libraries += library;
        }
    }
    QStringList prefixes;
    for (const QString& library : libraries) {
        struct stat info {};
        if (::stat(QFile::encodeName(library).constData(), &info) != 0 ||
            !seen.insert({info.st_dev, info.st_ino}).second)
            continue;
        for (const QString& app : Subfolders(library + QStringLiteral("/steamapps/compatdata")))
            prefixes += app + QStringLiteral("/pfx");
    }
    return prefixes;
}

} // namespace

QStringList LauncherPrefixes(const QString& home) {
    QStringList prefixes{home + QStringLiteral("/.wine")};
    prefixes += Subfolders(home + QStringLiteral("/Games"));
    prefixes += LutrisNamedPrefixes(home + QStringLiteral("/.config/lutris/games"), home);
    // Newer Lutris keeps its game files here when there is no ~/.config/lutris.
    prefixes += LutrisNamedPrefixes(home + QStringLiteral("/.local/share/lutris/games"), home);
    prefixes += Subfolders(home + QStringLiteral("/.local/share/bottles/bottles"));
    prefixes +=
        Subfolders(home + QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles/bottles"));
    prefixes += Subfolders(home + QStringLiteral("/.PlayOnLinux/wineprefix"));
    std::set<std::pair<dev_t, ino_t>> libraries;
    for (const QString& root :
         {QStringLiteral("/.steam/steam"), QStringLiteral("/.local/share/Steam"),
          QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam")})
        prefixes += ProtonPrefixes(home + root, libraries);
    return prefixes;
}

QString NewestPrefixHolding(const QStringList& prefixes, const char* machineSubKey) {
    struct THive {
        QString Prefix;
        QByteArray Path;
        timespec Changed;
    };
    std::vector<THive> hives;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const QString& prefix : prefixes) {
        QByteArray path = QFile::encodeName(prefix + QStringLiteral("/system.reg"));
        struct stat info {};
        // Only a regular file can be a hive; anything else could block or be endless.
        if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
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
        if (HiveHoldsKey(hive.Path.constData(), machineSubKey))
            return hive.Prefix;
    }
    return {};
}

void ChooseWinePrefix(const char* machineSubKey) {
    if (!qEnvironmentVariableIsEmpty("WINEPREFIX")) {
        UseWinePrefix({});
        return;
    }
    UseWinePrefix(NewestPrefixHolding(LauncherPrefixes(QDir::homePath()), machineSubKey));
}
