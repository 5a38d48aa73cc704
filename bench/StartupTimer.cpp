// Start-up to first paint: the editor's window against a bare Qt window with the same widgets,
// each started as a process of its own, in alternation, so that both meet the same machine.
//   kz3_startup_timer [--runs N] [--hive-mb M | --hive-keys K] [--key-at F] [--instructions]
//       N starts of each after one warm-up of each; prints the medians of the time to the first
//       paint and of the peak memory there, and their ratios. With --instructions every start
//       runs under callgrind (valgrind on the PATH) and its instructions are counted instead.
//   kz3_startup_timer --child editor|bare
//       one start; prints the platform's name, the CLOCK_MONOTONIC time at which the window's
//       first paint event arrives and the peak memory then, and ends the process right there
// The time of a start runs from just before the parent spawns the child to that paint event.
// The editor reads the Wine prefix named by WINEPREFIX; when none is named, a prefix that
// registers the game is made for the run. Its hive holds other keys besides, K of them or as many
// as make it M MiB (default none), with the game's key at the fraction F of them (default 0.6:
// where it sorts in the hive of a fresh Wine prefix, behind the large CLSID tree).
//   kz3_startup_timer --prefixes P [--game-in oldest|newest] [other options as above]
//       the same with WINEPREFIX unset and a home made for the run, whose launchers hold P
//       prefixes where the editor searches. Each hive holds K other keys or M MiB as above
//       (default 10000 keys, 1.7 MiB, as in a fresh Wine 8 prefix); only the one changed first
//       (default) or last registers the game.

#include "EditorMain.h"
#include "QtApplication.h"
#include "QtForm.h"
#include "QtProgramIcon.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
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

// The process's peak resident memory so far, in KiB (VmHWM), or -1.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// When main() was entered, and when the application object and the window had been built.
std::int64_t MainEntered = 0;
std::int64_t Built = 0;

// Ends the start at the window's first paint event: what comes after it (the loop, the teardown)
// is not part of a start, and under callgrind it would be counted.
class TFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const std::int64_t at = MonotonicNs();
            std::printf("platform %s\nmain %lld\nbuilt %lld\npainted %lld\npeak %ld\n",
                        QGuiApplication::platformName().toUtf8().constData(),
                        static_cast<long long>(MainEntered), static_cast<long long>(Built),
                        static_cast<long long>(at), PeakKiB());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

int StartEditor(char* program) {
    TFirstPaint firstPaint;
    int argc = 1;
    char* argv[] = {program, nullptr};
    return RunEditor(argc, argv, [&firstPaint](TApplication& application) {
        Built = MonotonicNs();
        qt::Widget(*application.MainForm())->installEventFilter(&firstPaint);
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
    window.setWindowIcon(ProgramIcon());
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
    } buttons[] = {{272, 16, "選択"},      {352, 16, "終了"},      {272, 64, "210億円"},
                   {352, 64, "資金調達"},  {272, 112, "99,990株"}, {352, 112, "株式購入"},
                   {352, 192, "借金免除"}, {352, 256, "元に戻す"}};
    for (const auto& b : buttons)
        (new QPushButton(QString::fromUtf8(b.Text), &window))->setGeometry(b.X, b.Y, 73, 21);
    // The undo button starts disabled, as the editor's does.
    window.findChildren<QPushButton*>().last()->setEnabled(false);

    auto* funds = new QSpinBox(&window);
    funds->setRange(0, std::numeric_limits<int>::max());
    funds->setGeometry(64, 64, 89, 21);
    auto* shares = new QSpinBox(&window);
    shares->setRange(0, 32767);
    shares->setGeometry(64, 144, 89, 21);

    auto* stocks = new QComboBox(&window);
    stocks->setEditable(true);
    stocks->setInsertPolicy(QComboBox::NoInsert);
    // Their widths are measured for the combo box's size, so the names are the form's own.
    stocks->addItems(
        QString::fromUtf8(
            "四菱商事 住玉金属 小林組 赤紅 阪神製鉄 嘉島建設 日商岩山 山鉄 林ビル 加藤忠 "
            "神部製鉄 大勢建設 宇田興産 松上電気 藤不動産 古川電気 東柴 呉田化学 ＡＤＫ "
            "トヨ自工 関東ガス ＮＴＤ 京ネラ 大阪電力 弁天堂 伝通 日本電機 ＥＳＫ 不二通 "
            "サニー 左川急便 全日航 森長製菓 味の末 蛇の口 日木石油 [全銘柄]")
            .split(u' '));
    stocks->setGeometry(64, 112, 89, 20);

    auto* loans = new QTreeWidget(&window);
    loans->setRootIsDecorated(false);
    loans->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("返済日"),
                            QStringLiteral("利率"), QStringLiteral("返済額")});
    loans->setGeometry(64, 192, 265, 85);

    Built = MonotonicNs();
    TFirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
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

std::optional<TStart> TimeOneStart(const std::string& self, const char* kind) {
    std::int64_t started = 0;
    const std::optional<std::string> text = RunChild({self, "--child", kind}, started);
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
std::optional<double> CountOneStart(const std::string& self, const char* kind,
                                    const std::filesystem::path& log) {
    std::int64_t started = 0;
    if (!RunChild({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                   "--log-file=" + log.string(), self, "--child", kind},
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

int Measure(const std::string& self, const TOptions& options, const std::string& prefixShown);

int Compare(const TOptions& options) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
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

    return Measure(self, options, prefixShown);
}

int Measure(const std::string& self, const TOptions& options, const std::string& prefixShown) {
    if (options.Instructions) {
        std::vector<double> editor, bare;
        const std::filesystem::path log =
            std::filesystem::temp_directory_path() / ("kz3timer-" + std::to_string(getpid()));
        for (int round = 0; round < options.Runs; ++round) {
            for (const bool isEditor : {true, false}) {
                const auto count = CountOneStart(self, isEditor ? "editor" : "bare", log);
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
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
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
    return Measure(self, options, shown);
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
