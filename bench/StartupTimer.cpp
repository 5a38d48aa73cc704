// Start-up to first paint: the editor's window against a bare Qt window with the same widgets,
// each started as a process of its own, in alternation, so that both meet the same machine.
//   kz3_startup_timer [--runs N] [--hive-keys K]
//                                           N starts of each after one warm-up of each; prints
//                                           the medians and their ratio
//   kz3_startup_timer --child editor|bare   one start; prints the platform's name and the
//                                           CLOCK_MONOTONIC time at which the window's first
//                                           paint event arrives, then quits
// The time of a start runs from just before the parent spawns the child to that paint event.
// The editor reads the Wine prefix named by WINEPREFIX; when none is named, a prefix that
// registers the game is made for the run, its hive holding K other keys besides (default 0).
//   kz3_startup_timer --prefixes P [--game-in oldest|newest] [--runs N] [--hive-keys K]
//                                           the same with WINEPREFIX unset and a home made for
//                                           the run, with P prefixes spread over the launchers
//                                           the editor searches, each hive of K other keys
//                                           (default 10000, about the 1.7 MB of a fresh Wine 8
//                                           prefix); only the oldest (default) or the newest
//                                           registers the game

#include "Application.h"
#include "EditorMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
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

// When main() was entered, and when the application object and the window had been built.
std::int64_t MainEntered = 0;
std::int64_t Built = 0;

class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(std::function<void()> quit) : Quit(std::move(quit)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Seen) {
            Seen = true;
            const std::int64_t at = MonotonicNs();
            std::printf("platform %s\nmain %lld\nbuilt %lld\npainted %lld\n",
                        QGuiApplication::platformName().toUtf8().constData(),
                        static_cast<long long>(MainEntered), static_cast<long long>(Built),
                        static_cast<long long>(at));
            std::fflush(stdout);
            QTimer::singleShot(0, Quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Quit;
    bool Seen = false;
};

int StartEditor(char* program) {
    TFirstPaint firstPaint([] { Application->Terminate(); });
    int argc = 1;
    char* argv[] = {program, nullptr};
    return RunEditor(argc, argv, [&firstPaint](TApplication& application) {
        Built = MonotonicNs();
        application.MainForm()->installEventFilter(&firstPaint);
    });
}

// The editor's window in plain Qt: the same kinds and numbers of widgets at the same places,
// with the same texts in the same 12-pixel faces and the same icon, so that what differs is only
// the editor's own machinery (the form, its stand-ins, the registry, the work areas).
int StartBare(char* program) {
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("カザミドリ３ Editor"));
    window.setFixedSize(441, 297);
    window.setWindowIcon(QIcon(QStringLiteral(KZ3_ICON_XPM)));
    QFont face(QStringLiteral("IPAGothic"));
    face.setPixelSize(12);
    window.setFont(face);

    const struct {
        int X, Y, Width;
        const char* Text;
    } labels[] = {{16, 20, 24, "情報"},     {64, 20, 186, "---年--月--日：－－－－－－－－"},
                  {16, 68, 24, "資金"},     {16, 116, 24, "銘柄"},
                  {16, 148, 24, "株数"},    {16, 196, 24, "借金"},
                  {160, 68, 48, "× 10 円"}, {160, 148, 48, "× 10 株"}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.Text), &window);
        label->move(l.X, l.Y);
        label->adjustSize();
    }

    for (const int y : {48, 96, 176}) {
        auto* bevel = new QFrame(&window);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        bevel->setGeometry(8, y, 425, 2);
    }

    const struct {
        int X, Y;
        const char* Text;
    } buttons[] = {{272, 16, "選択"},     {352, 16, "終了"},      {272, 64, "210億円"},
                   {352, 64, "資金調達"}, {272, 112, "99,990株"}, {352, 112, "株式購入"},
                   {352, 192, "借金免除"}};
    for (const auto& b : buttons)
        (new QPushButton(QString::fromUtf8(b.Text), &window))->setGeometry(b.X, b.Y, 73, 21);

    auto* funds = new QSpinBox(&window);
    funds->setRange(0, std::numeric_limits<int>::max());
    funds->setGeometry(64, 64, 89, 21);
    auto* shares = new QSpinBox(&window);
    shares->setRange(0, 32767);
    shares->setGeometry(64, 144, 89, 21);

    auto* stocks = new QComboBox(&window);
    stocks->setEditable(true);
    stocks->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 36; ++i)
        stocks->addItem(QStringLiteral("銘柄%1").arg(i));
    stocks->addItem(QStringLiteral("[全銘柄]"));
    stocks->setGeometry(64, 112, 89, 20);

    auto* loans = new QTreeWidget(&window);
    loans->setRootIsDecorated(false);
    loans->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("返済日"),
                            QStringLiteral("利率"), QStringLiteral("返済額")});
    loans->setGeometry(64, 192, 265, 85);

    Built = MonotonicNs();
    TFirstPaint firstPaint([] { QCoreApplication::quit(); });
    window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}

// One start in milliseconds: the whole of it, and its three parts: to main() (loading and
// linking), building the application object and the window, and showing it up to its paint.
struct TStart {
    double Total, ToMain, Build, Show;
    std::string Platform;
};

std::optional<TStart> TimeOneStart(const std::string& self, const char* kind) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = self, child = "--child", which = kind;
    char* argv[] = {program.data(), child.data(), which.data(), nullptr};

    const std::int64_t started = MonotonicNs();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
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

    long long entered = 0, built = 0, painted = 0;
    char name[64] = "";
    if (std::sscanf(text.c_str(), "platform %63s\nmain %lld\nbuilt %lld\npainted %lld", name,
                    &entered, &built, &painted) != 4)
        return std::nullopt;
    const auto ms = [](long long from, long long to) {
        return static_cast<double>(to - from) / 1e6;
    };
    return TStart{ms(started, painted), ms(started, entered), ms(entered, built),
                  ms(built, painted), name};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A prefix that registers the game at C:\KZ3\KZ3.EXE, with its drive link and save folder.
// `fillerKeys` class keys come first, as in the hive of a prefix in use.
std::filesystem::path MakePrefix(int fillerKeys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kz3timer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    const std::filesystem::path prefix = pattern;
    std::filesystem::create_directories(prefix / "drive_c" / "KZ3" / "USR");
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::ofstream hive(prefix / "system.reg");
    hive << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";
    char key[160];
    for (int i = 0; i < fillerKeys; ++i) {
        std::snprintf(key, sizeof key,
                      "[Software\\\\Classes\\\\CLSID\\\\{%08X-0000-0000-C000-000000000046}"
                      "\\\\InprocServer32] 1700000000\n",
                      static_cast<unsigned>(i));
        hive << key << "#time=1da0b0c0d0e0f00\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
             << "\"ThreadingModel\"=\"Both\"\n\n";
    }
    hive << "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n"
            "#time=1da0b0c0d0e0f00\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n\n";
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

int TimeBoth(const std::string& self, int runs, const std::string& prefixShown);

int Compare(int runs, int fillerKeys) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    TOwnPrefix ownPrefix;
    std::string prefixShown;
    if (const char* named = std::getenv("WINEPREFIX")) {
        if (fillerKeys > 0)
            std::fprintf(stderr, "WINEPREFIX is set: --hive-keys has no effect\n");
        prefixShown = named;
    } else {
        ownPrefix.Path = MakePrefix(fillerKeys);
        if (ownPrefix.Path.empty()) {
            std::fprintf(stderr, "cannot make a Wine prefix\n");
            return 1;
        }
        setenv("WINEPREFIX", ownPrefix.Path.c_str(), 1);
        prefixShown = "own, " + std::to_string(fillerKeys) + " more keys";
    }

    return TimeBoth(self, runs, prefixShown);
}

int TimeBoth(const std::string& self, int runs, const std::string& prefixShown) {
    std::vector<TStart> editor, bare;
    std::string platform;
    // Round 0 warms the caches and is not counted; the order flips each round.
    for (int round = 0; round <= runs; ++round) {
        const bool editorFirst = round % 2 == 0;
        for (const bool isEditor : {editorFirst, !editorFirst}) {
            const auto start = TimeOneStart(self, isEditor ? "editor" : "bare");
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
    std::printf("platform %s, prefix %s, %d starts of each; medians in ms\n", platform.c_str(),
                prefixShown.c_str(), runs);
    std::printf("               to first paint  (to main, build, show)\n");
    for (const auto& [name, starts] :
         {std::pair{"editor window", &editor}, {"bare window  ", &bare}})
        std::printf("%s  %8.2f        (%.2f, %.2f, %.2f)\n", name, median(*starts, &TStart::Total),
                    median(*starts, &TStart::ToMain), median(*starts, &TStart::Build),
                    median(*starts, &TStart::Show));
    const double ratio = median(editor, &TStart::Total) / median(bare, &TStart::Total);
    std::printf("ratio editor/bare %.3f (%+.1f %%), within 10 %%: %s\n", ratio, (ratio - 1) * 100,
                ratio <= 1.10 ? "yes" : "no");
    return 0;
}

// A hive of `fillerKeys` class keys like those of a prefix in use, with the game's key when
// `registers`, changed at `changed` (seconds).
bool WriteLauncherHive(const std::filesystem::path& prefix, int fillerKeys, bool registers,
                       std::time_t changed) {
    std::filesystem::create_directories(prefix / "drive_c" / "KZ3" / "USR");
    std::filesystem::create_directories(prefix / "dosdevices");
    std::error_code ignored;
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:", ignored);
    {
        std::ofstream hive(prefix / "system.reg");
        hive << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
        char key[160];
        for (int i = 0; i < fillerKeys; ++i) {
            std::snprintf(key, sizeof key,
                          "[Software\\\\Classes\\\\CLSID\\\\{%08X-0000-0000-C000-000000000046}"
                          "\\\\InprocServer32] 1700000000\n",
                          static_cast<unsigned>(i));
            hive << key << "#time=1da0b0c0d0e0f00\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
                 << "\"ThreadingModel\"=\"Both\"\n\n";
        }
        if (registers)
            hive << "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n"
                    "#time=1da0b0c0d0e0f00\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n\n";
        hive
            << "[System\\\\Select] 1700000000\n#time=1da0b0c0d0e0f00\n\"Current\"=dword:00000001\n";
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
std::filesystem::path MakeLauncherHome(int count, int fillerKeys, bool gameNewest) {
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
        written = written && WriteLauncherHive(prefixes[i], fillerKeys, i == game,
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

int CompareWithLaunchers(int runs, int count, int fillerKeys, bool gameNewest) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    TOwnPrefix ownHome;
    ownHome.Path = MakeLauncherHome(count, fillerKeys, gameNewest);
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
                  "none set, %d in the launchers' folders (%.1f MB of hives), "
                  "the game in the %s",
                  count, static_cast<double>(hiveBytes) / 1e6, gameNewest ? "newest" : "oldest");
    return TimeBoth(self, runs, shown);
}

} // namespace

int main(int argc, char** argv) {
    MainEntered = MonotonicNs();
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "editor") == 0)
            return StartEditor(argv[0]);
        if (std::strcmp(argv[2], "bare") == 0)
            return StartBare(argv[0]);
    }
    int runs = 20;
    int fillerKeys = -1;
    int prefixes = 0;
    bool gameNewest = false;
    bool understood = true;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--hive-keys") == 0)
            fillerKeys = std::atoi(argv[i + 1]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--prefixes") == 0)
            prefixes = std::atoi(argv[i + 1]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--game-in") == 0 &&
                 (std::strcmp(argv[i + 1], "oldest") == 0 ||
                  std::strcmp(argv[i + 1], "newest") == 0))
            gameNewest = std::strcmp(argv[i + 1], "newest") == 0;
        else
            understood = false;
    }
    if (!understood || runs < 1 || fillerKeys < -1 || prefixes < 0) {
        std::fprintf(
            stderr,
            "usage: %s [--runs N] [--hive-keys K]\n"
            "       %s --prefixes P [--game-in oldest|newest] [--runs N] [--hive-keys K]\n",
            argv[0], argv[0]);
        return 2;
    }
    if (prefixes > 0)
        return CompareWithLaunchers(runs, prefixes, fillerKeys < 0 ? 10000 : fillerKeys,
                                    gameNewest);
    return Compare(runs, std::max(fillerKeys, 0));
}
