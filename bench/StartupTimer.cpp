// Start-up to first paint: the editor's window against a bare Qt window with the same widgets,
// each a program of its own (kz3_startup_editor and kz3_bare_window, beside this one), started
// in alternation, so that both meet the same machine. The bare window links only Qt, so what the
// editor's own code costs to load and link counts against it.
//   kz3_startup_timer [--runs N] [--hive-mb M | --hive-keys K] [--key-at F] [--instructions]
//       N starts of each after one warm-up of each; prints the medians of the time to the first
//       paint and of the peak memory there, and their ratios. With --instructions every start
//       runs under callgrind (valgrind on the PATH) and its instructions are counted instead.
// Each window prints the platform's name, the CLOCK_MONOTONIC times at which main() was entered,
// the window was built and its first paint event arrived, and the peak memory (VmHWM) then, and
// ends right there (FirstPaint.h). The time of a start runs from just before the spawn to that
// paint event.
// The editor reads the Wine prefix named by WINEPREFIX; when none is named, a prefix that
// registers the game is made for the run. Its hive holds other keys besides, K of them or as many
// as make it M MiB (default none), with the game's key at the fraction F of them (default 0.6:
// where it sorts in the hive of a fresh Wine prefix, behind the large CLSID tree).
//   kz3_startup_timer --prefixes P [--game-in oldest|newest] [other options as above]
//       the same with WINEPREFIX unset and a home made for the run, whose launchers hold P
//       prefixes where the editor searches. Each hive holds K other keys or M MiB as above
//       (default 10000 keys, 1.7 MiB, as in a fresh Wine 8 prefix); only the one changed first
//       (default) or last registers the game.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs `argv` with its standard output into a pipe and gives what it wrote, or nothing when it
// could not be started or did not end with exit code 0. Also gives the time of the spawn.
std::optional<std::string> RunChild(const std::vector<std::string>& args, std::int64_t& started) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    started = MonotonicNs();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// One start in milliseconds: the whole of it, and its three parts: to main() (loading and
// linking), building the application object and the window, and showing it up to its paint.
// And the peak memory at the paint, in KiB.
struct TStart {
    double Total, ToMain, Build, Show, PeakKiB;
    std::string Platform;
};

std::optional<TStart> TimeOneStart(const std::string& program) {
    std::int64_t started = 0;
    const std::optional<std::string> text = RunChild({program}, started);
    if (!text)
        return std::nullopt;
    long long entered = 0, built = 0, painted = 0;
    long peak = 0;
    char name[64] = "";
    if (std::sscanf(text->c_str(), "platform %63s\nmain %lld\nbuilt %lld\npainted %lld\npeak %ld",
                    name, &entered, &built, &painted, &peak) != 5)
        return std::nullopt;
    const auto ms = [](long long from, long long to) {
        return static_cast<double>(to - from) / 1e6;
    };
    return TStart{ms(started, painted), ms(started, entered),      ms(entered, built),
                  ms(built, painted),   static_cast<double>(peak), name};
}

// The instructions of one start under callgrind, from the spawn to the first paint.
std::optional<double> CountOneStart(const std::string& program, const std::filesystem::path& log) {
    std::int64_t started = 0;
    if (!RunChild({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                   "--log-file=" + log.string(), program},
                  started))
        return std::nullopt;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("Collected : ");
        if (at != std::string::npos)
            return std::strtod(line.c_str() + at + 12, nullptr);
    }
    return std::nullopt;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr char HiveHead[] =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";
constexpr char GameSection[] =
    "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n"
    "#time=1da0b0c0d0e0f00\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n\n";

// One of the other keys, all of the same length: COM classes sort before the game's key, type
// libraries after it, as in a real hive.
std::string FillerSection(unsigned i, bool beforeGame) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "[Software\\\\Classes\\\\%s\\\\{%08X-0000-0000-C000-000000000046}"
                  "\\\\InprocServer32] 1700000000\n#time=1da0b0c0d0e0f00\n"
                  "@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n\"ThreadingModel\"=\"Both\"\n\n",
                  beforeGame ? "CLSID" : "TypeLib", i);
    return text;
}

// How many other keys make a hive of `mib` MiB.
int FillerKeysFor(double mib) {
    const double bytes = mib * 1024 * 1024 - (sizeof HiveHead - 1) - (sizeof GameSection - 1);
    return std::max(0,
                    static_cast<int>(bytes / static_cast<double>(FillerSection(0, true).size())));
}

// A prefix that registers the game at C:\KZ3\KZ3.EXE, with its drive link and save folder.
std::filesystem::path MakePrefix(int fillerKeys, double keyAt) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kz3timer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    const std::filesystem::path prefix = pattern;
    std::filesystem::create_directories(prefix / "drive_c" / "KZ3" / "USR");
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::ofstream hive(prefix / "system.reg");
    hive << HiveHead;
    const int before = static_cast<int>(std::lround(fillerKeys * keyAt));
    for (int i = 0; i < before; ++i)
        hive << FillerSection(static_cast<unsigned>(i), true);
    hive << GameSection;
    for (int i = before; i < fillerKeys; ++i)
        hive << FillerSection(static_cast<unsigned>(i), false);
    return prefix;
}

// Removes the prefix made for the run, however the run ends.
struct TOwnPrefix {
    std::filesystem::path Path;
    ~TOwnPrefix() {
        std::error_code ignored;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ignored);
    }
};

struct TOptions {
    int Runs = 20;
    int FillerKeys = -1; // not given
    double KeyAt = 0.6;
    bool Instructions = false;
    int Prefixes = 0; // WINEPREFIX names one
    bool GameNewest = false;
};

// The two windows' programs, built beside the timer.
struct TPrograms {
    std::string Editor, Bare;
};

TPrograms ProgramsBeside() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return {(self.parent_path() / "kz3_startup_editor").string(),
            (self.parent_path() / "kz3_bare_window").string()};
}

int Measure(const TOptions& options, const std::string& prefixShown);

int Compare(const TOptions& options) {
    TOwnPrefix ownPrefix;
    std::string prefixShown;
    if (const char* named = std::getenv("WINEPREFIX")) {
        if (options.FillerKeys > 0)
            std::fprintf(stderr, "WINEPREFIX is set: the hive options have no effect\n");
        prefixShown = named;
    } else {
        ownPrefix.Path = MakePrefix(std::max(options.FillerKeys, 0), options.KeyAt);
        if (ownPrefix.Path.empty()) {
            std::fprintf(stderr, "cannot make a Wine prefix\n");
            return 1;
        }
        setenv("WINEPREFIX", ownPrefix.Path.c_str(), 1);
        char shown[128];
        std::snprintf(
            shown, sizeof shown, "own, %d more keys, system.reg %.1f MiB, key at %.2f",
            std::max(options.FillerKeys, 0),
            static_cast<double>(std::filesystem::file_size(ownPrefix.Path / "system.reg")) /
                (1024 * 1024),
            options.KeyAt);
        prefixShown = shown;
    }

    return Measure(options, prefixShown);
}

int Measure(const TOptions& options, const std::string& prefixShown) {
    const TPrograms programs = ProgramsBeside();
    if (options.Instructions) {
        std::vector<double> editor, bare;
        const std::filesystem::path log =
            std::filesystem::temp_directory_path() / ("kz3timer-" + std::to_string(getpid()));
        for (int round = 0; round < options.Runs; ++round) {
            const bool editorFirst = round % 2 == 0;
            for (const bool isEditor : {editorFirst, !editorFirst}) {
                const auto count = CountOneStart(isEditor ? programs.Editor : programs.Bare, log);
                if (!count) {
                    std::fprintf(stderr, "a %s start under callgrind failed\n",
                                 isEditor ? "editor" : "bare");
                    std::filesystem::remove(log);
                    return 1;
                }
                (isEditor ? editor : bare).push_back(*count);
            }
        }
        std::filesystem::remove(log);
        const auto [editorLow, editorHigh] = std::minmax_element(editor.begin(), editor.end());
        const auto [bareLow, bareHigh] = std::minmax_element(bare.begin(), bare.end());
        std::printf("prefix %s, %d starts of each under callgrind; instructions to first paint\n",
                    prefixShown.c_str(), options.Runs);
        std::printf("editor window  %.2f M  (%.2f to %.2f)\n", Median(editor) / 1e6,
                    *editorLow / 1e6, *editorHigh / 1e6);
        std::printf("bare window    %.2f M  (%.2f to %.2f)\n", Median(bare) / 1e6, *bareLow / 1e6,
                    *bareHigh / 1e6);
        std::printf("ratio editor/bare %.3f (%.3f to %.3f)\n", Median(editor) / Median(bare),
                    *editorLow / *bareHigh, *editorHigh / *bareLow);
        return 0;
    }

    std::vector<TStart> editor, bare;
    std::string platform;
    // Round 0 warms the caches and is not counted; the order flips each round.
    for (int round = 0; round <= options.Runs; ++round) {
        const bool editorFirst = round % 2 == 0;
        for (const bool isEditor : {editorFirst, !editorFirst}) {
            const auto start = TimeOneStart(isEditor ? programs.Editor : programs.Bare);
            if (!start) {
                std::fprintf(stderr, "a %s start failed\n", isEditor ? "editor" : "bare");
                return 1;
            }
            platform = start->Platform;
            if (round > 0)
                (isEditor ? editor : bare).push_back(*start);
        }
    }

    const auto median = [](const std::vector<TStart>& starts, double TStart::*part) {
        std::vector<double> values;
        for (const TStart& start : starts)
            values.push_back(start.*part);
        return Median(values);
    };
    std::printf("platform %s, prefix %s, %d starts of each; medians\n", platform.c_str(),
                prefixShown.c_str(), options.Runs);
    std::printf("               to first paint  (to main, build, show)  peak memory\n");
    for (const auto& [name, starts] :
         {std::pair{"editor window", &editor}, {"bare window  ", &bare}})
        std::printf("%s  %8.2f ms     (%.2f, %.2f, %.2f)      %.0f KiB\n", name,
                    median(*starts, &TStart::Total), median(*starts, &TStart::ToMain),
                    median(*starts, &TStart::Build), median(*starts, &TStart::Show),
                    median(*starts, &TStart::PeakKiB));
    const double ratio = median(editor, &TStart::Total) / median(bare, &TStart::Total);
    std::printf("ratio editor/bare %.3f (%+.1f %%); peak memory %+.0f KiB\n", ratio,
                (ratio - 1) * 100,
                median(editor, &TStart::PeakKiB) - median(bare, &TStart::PeakKiB));
    return 0;
}

// A prefix with its drive link and save folder, whose hive holds `fillerKeys` other keys with
// the game's key among them at `keyAt` when it `registers`, changed at `changed` (seconds).
bool WriteLauncherPrefix(const std::filesystem::path& prefix, int fillerKeys, double keyAt,
                         bool registers, std::time_t changed) {
    std::filesystem::create_directories(prefix / "drive_c" / "KZ3" / "USR");
    std::filesystem::create_directories(prefix / "dosdevices");
    std::error_code ignored;
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:", ignored);
    {
        std::ofstream hive(prefix / "system.reg");
        hive << HiveHead;
        const int before = static_cast<int>(std::lround(fillerKeys * keyAt));
        for (int i = 0; i < before; ++i)
            hive << FillerSection(static_cast<unsigned>(i), true);
        if (registers)
            hive << GameSection;
        for (int i = before; i < fillerKeys; ++i)
            hive << FillerSection(static_cast<unsigned>(i), false);
        if (!hive)
            return false;
    }
    const timespec times[2] = {{changed, 0}, {changed, 0}};
    return utimensat(AT_FDCWD, (prefix / "system.reg").c_str(), times, 0) == 0;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// A home whose launchers hold `count` prefixes, in the proportions of a player's machine: ~/.wine,
// then Lutris's (most in ~/Games, a few elsewhere named by its game files), Bottles' (native and
// Flatpak), PlayOnLinux's and Steam's Proton prefixes (two libraries). Each hive changed a minute
// after the one before it in that order, or the other way round, so that the game's prefix is
// the oldest or the newest.
std::filesystem::path MakeLauncherHome(int count, int fillerKeys, double keyAt, bool gameNewest) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kz3timer-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    const std::filesystem::path home = pattern;
    const std::filesystem::path steam = home / ".local/share/Steam";
    const std::filesystem::path library = home / "SteamLibrary";
    bool written = WriteText(steam / "steamapps/libraryfolders.vdf",
                             "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                 steam.string() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                 library.string() + "\"\n\t}\n}\n");
    std::filesystem::create_directories(home / ".steam");
    std::error_code ignored;
    std::filesystem::create_directory_symlink(steam, home / ".steam/steam", ignored);

    // One in four in ~/Games, one in ten named from elsewhere, then the other launchers.
    std::vector<std::filesystem::path> prefixes{home / ".wine"};
    const auto place = [&](int n) {
        const std::string number = std::to_string(n);
        switch (n % 10) {
        case 0:
        case 4:
        case 8:
            return home / "Games" / ("game-" + number);
        case 1:
            return home / "Lutris" / ("game-" + number);
        case 2:
        case 6:
            return home / ".local/share/bottles/bottles" / ("Bottle " + number);
        case 3:
            return home / ".var/app/com.usebottles.bottles/data/bottles/bottles" /
                   ("Flat " + number);
        case 5:
            return home / ".PlayOnLinux/wineprefix" / ("pol" + number);
        case 7:
            return steam / "steamapps/compatdata" / std::to_string(200000 + n) / "pfx";
        default:
            return library / "steamapps/compatdata" / std::to_string(300000 + n) / "pfx";
        }
    };
    for (int n = 0; static_cast<int>(prefixes.size()) < count; ++n)
        prefixes.push_back(place(n));
    const std::size_t game = gameNewest ? prefixes.size() - 1 : 0;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        written = written && WriteLauncherPrefix(prefixes[i], fillerKeys, keyAt, i == game,
                                                 1700000000 + 60 * static_cast<std::time_t>(i));
        // Lutris names each of its prefixes in a game file.
        const std::string& path = prefixes[i].string();
        if (path.find("/Games/") != std::string::npos || path.find("/Lutris/") != std::string::npos)
            written =
                written && WriteText(home / ".config/lutris/games" /
                                         (prefixes[i].filename().string() + ".yml"),
                                     "game:\n  exe: " + path + "/drive_c/x.exe\n  prefix: " + path +
                                         "\nsystem: {}\nwine:\n  version: wine\n");
    }
    if (!written) {
        std::filesystem::remove_all(home, ignored);
        return {};
    }
    return home;
}

int CompareWithLaunchers(const TOptions& options) {
    const int fillerKeys = options.FillerKeys < 0 ? 10000 : options.FillerKeys;
    TOwnPrefix ownHome;
    ownHome.Path =
        MakeLauncherHome(options.Prefixes, fillerKeys, options.KeyAt, options.GameNewest);
    if (ownHome.Path.empty()) {
        std::fprintf(stderr, "cannot make the launchers' home\n");
        return 1;
    }
    std::uintmax_t hiveBytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ownHome.Path)) {
        if (entry.path().filename() == "system.reg")
            hiveBytes += entry.file_size();
    }
    // Both windows get the same home; only the editor looks in it.
    unsetenv("WINEPREFIX");
    setenv("HOME", ownHome.Path.c_str(), 1);
    char shown[160];
    std::snprintf(shown, sizeof shown,
                  "none set, %d in the launchers' folders, %.1f MiB of hives, the game's changed "
                  "%s",
                  options.Prefixes, static_cast<double>(hiveBytes) / (1024 * 1024),
                  options.GameNewest ? "last" : "first");
    return Measure(options, shown);
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    bool understood = true;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--instructions") == 0)
            options.Instructions = true;
        else if (hasValue && std::strcmp(argv[i], "--runs") == 0)
            options.Runs = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--hive-keys") == 0)
            options.FillerKeys = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--hive-mb") == 0)
            options.FillerKeys = FillerKeysFor(std::atof(argv[++i]));
        else if (hasValue && std::strcmp(argv[i], "--key-at") == 0)
            options.KeyAt = std::atof(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--prefixes") == 0)
            options.Prefixes = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--game-in") == 0 &&
                 (std::strcmp(argv[i + 1], "oldest") == 0 ||
                  std::strcmp(argv[i + 1], "newest") == 0))
            options.GameNewest = std::strcmp(argv[++i], "newest") == 0;
        else
            understood = false;
    }
    if (!understood || options.Runs < 1 || options.FillerKeys < -1 || !(options.KeyAt >= 0) ||
        options.KeyAt > 1 || options.Prefixes < 0) {
        std::fprintf(stderr,
                     "usage: %s [--runs N] [--hive-mb M | --hive-keys K] [--key-at F] "
                     "[--instructions]\n"
                     "       %s --prefixes P [--game-in oldest|newest] [the options above]\n",
                     argv[0], argv[0]);
        return 2;
    }
    return options.Prefixes > 0 ? CompareWithLaunchers(options) : Compare(options);
}
