#include "WinePrefixes.h"

#include "Registry.h"
#include "ScopedEnv.h"
#include "TestFiles.h"
#include "WinePaths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char GameKey[] = "Software\\CLASSES\\KAZAMIDORI\\shell\\open\\command";
constexpr std::int64_t Base = 1700000000;

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    WriteFile(path, TBytes(text.begin(), text.end()));
}

// A machine hive in Wine's text format. One that does not register the game comes close: it
// has the game's class, but not the command key below it.
std::string HiveText(bool registers) {
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                       "#arch=win32\n\n"
                       "[Software\\\\Classes\\\\.txt] 1700000000\n#time=1da0b0c0d0e0f00\n"
                       "@=\"txtfile\"\n\n";
    if (registers)
        text += "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n"
                "#time=1da0b0c0d0e0f00\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n\n";
    else
        text += "[Software\\\\Classes\\\\KAZAMIDORI\\\\shell] 1700000000\n"
                "#time=1da0b0c0d0e0f00\n\n";
    return text + "[System\\\\Select] 1700000000\n#time=1da0b0c0d0e0f00\n\"Current\"=dword:1\n";
}

void SetChanged(const fs::path& path, std::int64_t seconds, long nanoseconds = 0) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Everything under `root` as lstat sees it, with the bytes of each regular file.
using TSnapshot = std::map<std::string, std::tuple<unsigned, std::int64_t, long, std::string>>;

TSnapshot Snapshot(const fs::path& root) {
    TSnapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string bytes;
        if (S_ISREG(info.st_mode)) {
            const TBytes content = ReadFile(entry.path());
            bytes.assign(content.begin(), content.end());
        }
        snapshot[entry.path().string()] = {info.st_mode, info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
                                           bytes};
    }
    return snapshot;
}

class WinePrefixesTest : public testing::Test {
protected:
    void TearDown() override { UseWinePrefix({}); }

    // A prefix in every place the search looks, each with a hive that does not register the
    // game, all changed at the same time; the launchers' own files name those outside ~/Games.
    // Gives the prefixes in the order searched, as the search names them.
    std::vector<fs::path> BuildLaunchers() {
        std::vector<fs::path> prefixes = {
            Home / ".wine",
            Home / "Games/alpha",
            Home / "Games/beta",
            Elsewhere / "lutris/kz3",
            Elsewhere / "lutris/new",
            Elsewhere / "lutris/flatpak-config",
            Elsewhere / "lutris/flatpak-data",
            Home / ".local/share/bottles/bottles/Gaming",
            Home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Flat",
            Home / ".PlayOnLinux/wineprefix/KZ3",
            Home / ".steam/steam/steamapps/compatdata/2000/pfx",
            Elsewhere / "SteamLibrary/steamapps/compatdata/3000/pfx",
            Home /
                ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4000/pfx",
            Elsewhere / "OldLibrary/steamapps/compatdata/5000/pfx",
            Home / "Games/Heroic/Prefixes/default/Kazamidori 3",
            Home / "Games/Heroic/Prefixes/default/Proton Game/pfx",
            Elsewhere / "heroic/Kz3",
            Elsewhere / "heroic-flatpak/1207658930/pfx",
        };
        // More of Lutris's, so that there are more than a sort does by insertion.
        for (int i = 1; i <= 8; ++i)
            prefixes.insert(prefixes.begin() + 2 + i, Home / "Games" / ("g" + std::to_string(i)));
        fs::create_directories(Home / ".local/share/Steam/steamapps/compatdata/2000/pfx");
        fs::create_directories(Home / ".steam");
        fs::create_directory_symlink("../.local/share/Steam", Home / ".steam/steam");
        for (const fs::path& prefix : prefixes)
            PutHive(prefix, false);

        WriteText(Home / ".config/lutris/games/kz3-1700000000.yml",
                  "game:\n  exe: " + (Elsewhere / "lutris/kz3/drive_c/KZ3/KZ3.EXE").string() +
                      "\n  prefix: " + (Elsewhere / "lutris/kz3").string() +
                      "\nsystem: {}\nwine:\n  version: lutris-7.2\n");
        // The same prefix as ~/Games/alpha, and one that names no absolute path.
        WriteText(Home / ".config/lutris/games/alpha-1700000001.yml",
                  "game:\n  prefix: ~/Games/alpha\n");
        WriteText(Home / ".config/lutris/games/relative.yml", "game:\n  prefix: Games/beta\n");
        WriteText(Home / ".local/share/lutris/games/new-1700000002.yml",
                  "game:\n  prefix: '" + (Elsewhere / "lutris/new").string() + "'\n");

        const fs::path lutrisFlatpak = Home / ".var/app/net.lutris.Lutris";
        WriteText(lutrisFlatpak / "config/lutris/games/flat-1700000003.yml",
                  "game:\n  prefix: " + (Elsewhere / "lutris/flatpak-config").string() + "\n");
        WriteText(lutrisFlatpak / "data/lutris/games/flat-1700000004.yml",
                  "game:\n  prefix: \"" + (Elsewhere / "lutris/flatpak-data").string() + "\"\n");

        // Heroic names a game's file for its appName: Epic's a word, GOG's a number. The Flatpak's
        // game runs under Proton, whose prefix is the pfx in the folder named.
        WriteText(Home / ".config/heroic/GamesConfig/Kz3.json",
                  HeroicConfig("Kz3", (Elsewhere / "heroic/Kz3").string()));
        WriteText(Home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/"
                         "1207658930.json",
                  HeroicConfig("1207658930", (Elsewhere / "heroic-flatpak/1207658930").string()));

        WriteText(Home / ".local/share/Steam/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                      (Home / ".local/share/Steam").string() +
                      "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2000\"\t\t\"1\"\n\t\t}\n\t}\n"
                      "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                      (Elsewhere / "SteamLibrary").string() + "\"\n\t}\n}\n");
        WriteText(Home / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                         "libraryfolders.vdf",
                  "\"LibraryFolders\"\n{\n\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"" +
                      (Elsewhere / "OldLibrary").string() + "\"\n\t\"2\"\t\t\"" +
                      (Elsewhere / "SteamLibrary").string() + "\"\n}\n");
        return prefixes;
    }

    // Heroic's configuration of one game, as Heroic writes it.
    static std::string HeroicConfig(const std::string& appName, const std::string& prefix) {
        return "{\n  \"" + appName +
               "\": {\n    \"autoInstallDxvk\": true,\n    \"wineVersion\": {\n"
               "      \"name\": \"Proton - GE-Proton8-26\",\n      \"type\": \"proton\"\n"
               "    },\n    \"winePrefix\": \"" +
               prefix +
               "\",\n    \"wineCrossoverBottle\": \"Heroic\"\n  },\n"
               "  \"version\": \"v0\",\n  \"explicit\": true\n}";
    }

    void PutHive(const fs::path& prefix, bool registers, std::int64_t seconds = Base,
                 long nanoseconds = 0) {
        WriteText(prefix / "system.reg", HiveText(registers));
        SetChanged(prefix / "system.reg", seconds, nanoseconds);
    }

    std::string Chosen() {
        ChooseWinePrefix(GameKey);
        return WinePrefix();
    }

    TTempDir Temp;
    fs::path Home = Temp / "home";
    fs::path Elsewhere = Temp / "elsewhere";
    TScopedEnv HomeEnv{"HOME", Home.string()};
    TScopedEnv PrefixEnv{"WINEPREFIX", std::nullopt};
};

std::string Q(const fs::path& path) {
    return path.string();
}

TEST_F(WinePrefixesTest, EveryLaunchersPrefixIsLookedAt) {
    const std::vector<fs::path> prefixes = BuildLaunchers();
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        SCOPED_TRACE(prefixes[i]);
        PutHive(prefixes[i], true);
        EXPECT_EQ(Chosen(), Q(prefixes[i]));
        PutHive(prefixes[i], false);
    }
}

TEST_F(WinePrefixesTest, OfHivesChangedTogetherTheFirstInTheOrderWins) {
    const std::vector<fs::path> prefixes = BuildLaunchers();
    for (const fs::path& prefix : prefixes)
        PutHive(prefix, true);
    const TSnapshot before = Snapshot(Temp.Path());
    EXPECT_EQ(Chosen(), Q(prefixes[0]));
    EXPECT_EQ(Snapshot(Temp.Path()), before) << "the search wrote or touched something";

    for (const fs::path& prefix : prefixes) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(Chosen(), Q(prefix));
        PutHive(prefix, false);
    }
    EXPECT_EQ(Chosen(), Q(Home / ".wine")) << "none registers the game";
}

TEST_F(WinePrefixesTest, TheHiveThatChangedLastWins) {
    const std::vector<fs::path> prefixes = BuildLaunchers();
    ASSERT_EQ(prefixes.size(), 26u);
    struct TChange {
        std::size_t Prefix;
        std::int64_t Seconds;
        long Nanoseconds;
    };
    // By the place in the order: 0 ~/.wine, 1 to 10 ~/Games, 11 to 14 named by Lutris's files
    // and its Flatpak's, 15 and 16 Bottles, 17 PlayOnLinux, 18 to 21 Steam, 22 to 25 Heroic.
    const std::vector<std::size_t> all = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                          13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    const struct {
        const char* Name;
        std::vector<std::size_t> Registering;
        std::vector<TChange> Changes;
        std::size_t Chosen;
    } cases[] = {
        {"the newest of all", all, {{17, Base + 5, 0}}, 17},
        {"newest last in the order", {0, 16, 25}, {{0, Base + 1, 0}, {25, Base + 2, 0}}, 25},
        {"a newer hive without the game is passed over",
         {2, 19},
         {{2, Base + 1, 0}, {19, Base + 2, 0}, {15, Base + 3, 0}},
         19},
        {"a nanosecond decides", {1, 20}, {{1, Base, 2}, {20, Base, 1}}, 1},
        {"Heroic's Flatpak newer than Lutris's", {13, 25}, {{13, Base, 1}, {25, Base, 2}}, 25},
        {"older than the rest", {11}, {{11, Base - 100, 0}}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (std::size_t i = 0; i < prefixes.size(); ++i) {
            bool registers = false;
            for (const std::size_t r : c.Registering)
                registers = registers || r == i;
            PutHive(prefixes[i], registers);
        }
        for (const TChange& change : c.Changes)
            SetChanged(prefixes[change.Prefix] / "system.reg", change.Seconds, change.Nanoseconds);
        EXPECT_EQ(Chosen(), Q(prefixes[c.Chosen]));
    }
}

TEST_F(WinePrefixesTest, WinePrefixWhenSetAloneCounts) {
    const std::vector<fs::path> prefixes = BuildLaunchers();
    for (const fs::path& prefix : prefixes)
        PutHive(prefix, true);
    const fs::path own = Elsewhere / "own"; // not even made
    PrefixEnv.Set(own.string());
    EXPECT_EQ(Chosen(), Q(own));
    // Set but empty counts as unset, as it did before the launchers were looked at.
    PrefixEnv.Set("");
    EXPECT_EQ(Chosen(), Q(Home / ".wine"));
}

// A Steam manifest as Steam writes it, for the app `appid` named `name`.
std::string AppManifest(const std::string& appid, const std::string& name) {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + appid +
           "\"\n\t\"Universe\"\t\t\"1\"\n"
           "\t\"name\"\t\t\"" +
           name +
           "\"\n\t\"StateFlags\"\t\t\"4\"\n"
           "\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"japanese\"\n\t}\n}\n";
}

// Each Steam prefix is named by the manifest of its app in its own library, and only there; no
// other launcher's prefix gets a name. Nothing is written.
TEST_F(WinePrefixesTest, SteamPrefixesAreNamedByTheirAppsManifests) {
    const std::vector<fs::path> prefixes = BuildLaunchers();
    for (const fs::path& prefix : prefixes)
        fs::create_directories(prefix / "drive_c");
    const fs::path home = Home / ".local/share/Steam/steamapps";
    const fs::path library = Elsewhere / "SteamLibrary/steamapps";
    const fs::path flatpak = Home / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps";
    WriteText(home / "appmanifest_2000.acf", AppManifest("2000", "カザミドリ３"));
    WriteText(library / "appmanifest_3000.acf", AppManifest("3000", "Kaza \\\"3\\\""));
    // Another library's manifest of 3000 is not this prefix's.
    WriteText(home / "appmanifest_3000.acf", AppManifest("3000", "Wrong library"));
    // Too large to be a manifest (more than a megabyte): not read.
    WriteText(flatpak / "appmanifest_4000.acf",
              AppManifest("4000", "Large") + std::string(1024 * 1024, ' '));
    // 5000 has none, as a game added to Steam from elsewhere; its library has another app's.
    WriteText(Elsewhere / "OldLibrary/steamapps/appmanifest_5001.acf",
              AppManifest("5001", "Other app"));
    const TSnapshot before = Snapshot(Temp.Path());

    const std::map<std::string, std::string> titles = {
        {Q(Home / ".steam/steam/steamapps/compatdata/2000/pfx"), "カザミドリ３"},
        {Q(Elsewhere / "SteamLibrary/steamapps/compatdata/3000/pfx"), "Kaza \"3\""},
        {Q(flatpak / "compatdata/4000/pfx"), ""},
        {Q(Elsewhere / "OldLibrary/steamapps/compatdata/5000/pfx"), ""},
    };
    std::vector<std::string> found;
    for (const TLauncherPrefix& prefix : FoundPrefixes(Home.string())) {
        SCOPED_TRACE(prefix.Path);
        found.push_back(prefix.Path);
        const auto title = titles.find(prefix.Path);
        EXPECT_EQ(prefix.Title, title == titles.end() ? std::string() : title->second);
    }
    for (const auto& [path, title] : titles)
        EXPECT_NE(std::find(found.begin(), found.end(), path), found.end()) << path;
    EXPECT_EQ(Snapshot(Temp.Path()), before);
}

TEST_F(WinePrefixesTest, FilesThatCannotBeReadArePassedOver) {
    const std::vector<fs::path> prefixes = BuildLaunchers();
    // Hives that are no regular file, no Wine hive, empty or cut short, all newer than the one
    // good hive that registers the game.
    fs::remove(Home / ".wine/system.reg");
    fs::create_directory(Home / ".wine/system.reg");
    fs::remove(Home / "Games/alpha/system.reg");
    ASSERT_EQ(::mkfifo((Home / "Games/alpha/system.reg").c_str(), 0644), 0);
    fs::remove(Home / "Games/beta/system.reg");
    fs::create_symlink("missing.reg", Home / "Games/beta/system.reg");
    std::string text = HiveText(true);
    text.replace(0, text.find('\n'), "REGEDIT4");
    WriteText(Elsewhere / "lutris/kz3/system.reg", text);
    text = HiveText(true);
    WriteText(Elsewhere / "lutris/new/system.reg", text.substr(0, text.find("\\\\command]")));
    WriteText(Home / ".local/share/bottles/bottles/Gaming/system.reg", "");

    // Launcher files that cannot be read. The one too large to be Lutris's names a newer prefix
    // that does register the game; it is not read, so that prefix is not found.
    const fs::path games = Home / ".config/lutris/games";
    ASSERT_EQ(::mkfifo((games / "fifo.yml").c_str(), 0644), 0);
    fs::create_directory(games / "folder.yml");
    WriteText(games / "garbage.yml", std::string("\0\xFF\"game:\n\tprefix: '", 20));
    PutHive(Elsewhere / "big", true, Base + 10);
    WriteText(games / "big.yml", "game:\n  prefix: " + (Elsewhere / "big").string() + "\n" +
                                     std::string(1024 * 1024, '#'));
    // Heroic's: one whose settings stand under another appName than its file's, one too large,
    // one no regular file; each names a newer prefix that registers the game.
    const fs::path heroic = Home / ".config/heroic/GamesConfig";
    PutHive(Elsewhere / "misnamed", true, Base + 10);
    WriteText(heroic / "Other.json", HeroicConfig("Kz3x", (Elsewhere / "misnamed").string()));
    std::string large = HeroicConfig("Large", (Elsewhere / "big").string());
    large.insert(1, std::string(1024 * 1024, ' '));
    WriteText(heroic / "Large.json", large);
    ASSERT_EQ(::mkfifo((heroic / "Fifo.json").c_str(), 0644), 0);
    const fs::path flatpakSteam = Home / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
    WriteText(flatpakSteam / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\"" + std::string(100000, '{') + "\"1\" \"/a");
    fs::remove(Home / ".local/share/Steam/steamapps/libraryfolders.vdf");
    ASSERT_EQ(::mkfifo((Home / ".local/share/Steam/steamapps/libraryfolders.vdf").c_str(), 0644),
              0);
    for (const fs::path& prefix : prefixes) {
        if (fs::is_regular_file(prefix / "system.reg"))
            SetChanged(prefix / "system.reg", Base);
    }
    PutHive(Home / ".PlayOnLinux/wineprefix/KZ3", true, Base - 1);
    const TSnapshot before = Snapshot(Temp.Path());

    // A FIFO opened for reading would wait for a writer for ever: give the search ten seconds.
    auto search = std::async(std::launch::async, [this] { return Chosen(); });
    if (search.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "the prefix search is stuck on a file that is no regular one\n");
        std::_Exit(1);
    }
    EXPECT_EQ(search.get(), Q(Home / ".PlayOnLinux/wineprefix/KZ3"));
    EXPECT_EQ(Snapshot(Temp.Path()), before);
}

// The search keeps what it found for the open that follows it; a hive that Wine saved again in
// between (a new file renamed over the old one) is read again, and so is one written in place.
TEST_F(WinePrefixesTest, TheOpenAfterTheSearchSeesTheHiveAsItIsThen) {
    const fs::path prefix = Home / ".wine";
    const auto openedCommand = [] {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return std::string("(no key)");
        char buffer[64] = {};
        DWORD size = sizeof buffer - 1;
        const LONG query = RegQueryValueExA(key, nullptr, nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        return query == ERROR_SUCCESS ? std::string(buffer) : std::string("(no value)");
    };
    const auto registering = [](const std::string& program) {
        std::string text = HiveText(true);
        const std::string old = "C:\\\\KZ3\\\\KZ3.EXE";
        return text.replace(text.find(old), old.size(), program);
    };

    PutHive(prefix, true);
    EXPECT_EQ(Chosen(), Q(prefix));
    EXPECT_EQ(openedCommand(), "C:\\KZ3\\KZ3.EXE");

    EXPECT_EQ(Chosen(), Q(prefix));
    WriteText(prefix / "system.new", registering("D:\\\\NEW\\\\NEW.EXE"));
    fs::rename(prefix / "system.new", prefix / "system.reg");
    EXPECT_EQ(openedCommand(), "D:\\NEW\\NEW.EXE");

    EXPECT_EQ(Chosen(), Q(prefix));
    WriteText(prefix / "system.reg", registering("E:\\\\LONGER\\\\LONGER.EXE"));
    EXPECT_EQ(openedCommand(), "E:\\LONGER\\LONGER.EXE");

    EXPECT_EQ(Chosen(), Q(prefix));
    fs::remove(prefix / "system.reg");
    EXPECT_EQ(openedCommand(), "(no key)");
}

} // namespace
