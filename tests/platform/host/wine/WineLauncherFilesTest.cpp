#include "WineLauncherFiles.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Lutris game files. The texts are as PyYAML's safe_dump writes them (two-space or four-space
// indents, long scalars folded at 80 columns, non-ASCII text escaped in double quotes) or as a
// person might edit them; the expected values are what a YAML loader reads.
TEST(LutrisGamePrefixTest, ReadsTheGamesPrefixInEveryScalarStyle) {
    const struct {
        const char* Name;
        std::string Yaml;
        std::optional<std::string> Prefix;
    } cases[] = {
        {"as Lutris writes it",
         "game:\n  exe: /home/u/Games/kz3/drive_c/KZ3/KZ3.EXE\n  prefix: /home/u/Games/kz3\n"
         "system: {}\nwine:\n  version: lutris-7.2\n",
         "/home/u/Games/kz3"},
        {"four-space indent, prefix last", "game:\n    exe: x\n    prefix: /p\n", "/p"},
        {"plain, folded over lines",
         "game:\n  prefix: /home/u/Games/a long folder name\n    that goes on\n  exe: x\n",
         "/home/u/Games/a long folder name that goes on"},
        {"plain with a comment", "game:\n  prefix: /a/b#c # a note\n", "/a/b#c"},
        {"single-quoted", "game:\n    prefix: '/home/u/it''s: a #path'\n", "/home/u/it's: a #path"},
        {"single-quoted, folded with a blank line", "game:\n  prefix: '/a  b\n\n    c'\n",
         "/a  b\nc"},
        {"double-quoted with escapes and an escaped line break",
         "game:\n  prefix: \"/home/u/Games/\\u30AB\\u30B6\\u30DF\\u30C9\\u30EA\\uFF13 long\\\n"
         "    \\ name\\t\\x41\\U0001F600\\\\\\\"\"\n",
         "/home/u/Games/カザミドリ３ long name\tA\xF0\x9F\x98\x80\\\""},
        {"double-quoted, folded; blanks before the break dropped, escaped ones kept",
         "game:\n  prefix: \"/a  \n    b\\ \n    c\"\n", "/a b  c"},
        {"Windows line ends", "game:\r\n  prefix: /a/b\r\n", "/a/b"},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "game:\n  prefix: /a\n",
         "/a"},
        {"comments and blank lines between", "# Lutris\ngame:\n\n  # where\n  prefix: /a\n", "/a"},
        {"the last of two", "game:\n  prefix: /a\n  prefix: /b\n", "/b"},
        {"a second game section replaces the first",
         "game:\n  prefix: /a\nwine: {}\ngame:\n  exe: x\n", std::nullopt},
        {"a key that only begins with prefix", "game:\n  prefix_dir: /a\n", std::nullopt},
        {"in another section", "wine:\n  prefix: /a\ngame:\n  exe: x\n", std::nullopt},
        {"nested deeper", "game:\n  options:\n    prefix: /a\n", std::nullopt},
        {"at the top", "prefix: /a\n", std::nullopt},
        {"game in flow style", "game: {prefix: /a}\n", std::nullopt},
        {"null", "game:\n  prefix: null\n", std::nullopt},
        {"tilde null", "game:\n  prefix: ~\n", std::nullopt},
        {"empty", "game:\n  prefix:\n  exe: x\n", std::nullopt},
        {"empty quotes", "game:\n  prefix: ''\n", std::nullopt},
        {"block scalar", "game:\n  prefix: |\n    /a\n", std::nullopt},
        {"unclosed quote", "game:\n  prefix: \"/a\n  exe: x\n", std::nullopt},
        {"unknown escape", "game:\n  prefix: \"/a\\q\"\n", std::nullopt},
        {"short escape", "game:\n  prefix: \"/a\\u30\"\n", std::nullopt},
        {"a surrogate", "game:\n  prefix: \"/a\\uD800\"\n", std::nullopt},
        {"a zero character", "game:\n  prefix: \"/a\\0b\"\n", std::nullopt},
        {"a zero byte", std::string("game:\n  prefix: /a\0b\n", 21), std::nullopt},
        {"not YAML", std::string("\x00\xFF[{\"'\\", 7), std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LutrisGamePrefix(c.Yaml), c.Prefix);
    }
}

TEST(LutrisGamePrefixTest, AHomePathIsGivenAsWritten) {
    EXPECT_EQ(LutrisGamePrefix("game:\n  prefix: ~/Games/kz3\n"), "~/Games/kz3");
}

// Steam's libraryfolders.vdf as Steam writes it today and as it wrote it before 2021.
TEST(SteamLibraryPathsTest, ReadsEveryLibraryInBothLayouts) {
    const std::string current = "\"libraryfolders\"\n{\n"
                                "\t\"0\"\n\t{\n"
                                "\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
                                "\t\t\"label\"\t\t\"\"\n"
                                "\t\t\"contentid\"\t\t\"4316463716374557340\"\n"
                                "\t\t\"totalsize\"\t\t\"0\"\n"
                                "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"530151815\"\n\t\t}\n"
                                "\t}\n"
                                "\t\"1\"\n\t{\n"
                                "\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n"
                                "\t\t\"apps\"\n\t\t{\n\t\t\t\"path\"\t\t\"/not/a/library\"\n\t\t}\n"
                                "\t}\n}\n";
    const std::string older = "\"LibraryFolders\"\n{\n"
                              "\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                              "\t\"ContentStatsID\"\t\t\"-1234\"\n"
                              "\t\"1\"\t\t\"/mnt/old\"\n"
                              "\t\"2\"\t\t\"/mnt/My \\\"Games\\\"\\\\x\"\n}\n";
    const struct {
        const char* Name;
        std::string Vdf;
        std::vector<std::string> Paths;
    } cases[] = {
        {"current", current, {"/home/u/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        {"older, with escapes", older, {"/mnt/old", "/mnt/My \"Games\"\\x"}},
        {"comments, bare words, other case, a condition",
         "// written by hand\nLIBRARYFOLDERS { 0 { Path /a [$LINUX] } // one\n \"1\" { \"PATH\" "
         "\"/b\" } }",
         {"/a", "/b"}},
        {"empty path", "\"libraryfolders\" { \"0\" { \"path\" \"\" } }", {}},
        {"another root", "\"config\" { \"0\" { \"path\" \"/a\" } \"1\" \"/b\" }", {}},
        {"a stray brace first", "} \"libraryfolders\" { \"1\" \"/a\" }", {"/a"}},
        {"unclosed quote keeps what came before",
         "\"libraryfolders\" { \"1\" \"/a\" \"2\" \"/b",
         {"/a"}},
        {"unclosed blocks", "\"libraryfolders\" { \"0\" { \"path\" \"/a\"", {"/a"}},
        {"a value with no key before a block", "\"libraryfolders\" { { \"1\" \"/a\" } }", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SteamLibraryPaths(c.Vdf), c.Paths);
    }
}

// Steam's manifest of an installed app, steamapps/appmanifest_<appid>.acf, as Steam writes it
// (tab-separated, blocks for the depots and the user's settings) or as a person might edit it;
// the expected names are what Steam shows.
TEST(SteamAppNameTest, ReadsTheNameOfTheApp) {
    const std::string head =
        "\"AppState\"\n{\n"
        "\t\"appid\"\t\t\"1234560\"\n"
        "\t\"Universe\"\t\t\"1\"\n"
        "\t\"LauncherPath\"\t\t\"/home/u/.local/share/Steam/ubuntu12_32/steam\"\n";
    const std::string tail = "\t\"StateFlags\"\t\t\"4\"\n"
                             "\t\"installdir\"\t\t\"Kazamidori3\"\n"
                             "\t\"SizeOnDisk\"\t\t\"123456789\"\n"
                             "\t\"InstalledDepots\"\n\t{\n"
                             "\t\t\"1234561\"\n\t\t{\n"
                             "\t\t\t\"manifest\"\t\t\"8124929965194586177\"\n"
                             "\t\t\t\"size\"\t\t\"123456789\"\n\t\t}\n\t}\n"
                             "\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"japanese\"\n\t}\n}\n";
    const auto manifest = [&](const std::string& nameLine) { return head + nameLine + tail; };
    const std::string written = manifest("\t\"name\"\t\t\"Kazamidori 3\"\n");
    const struct {
        const char* Name;
        std::string Acf;
        std::optional<std::string> AppName;
    } cases[] = {
        {"as Steam writes it", written, "Kazamidori 3"},
        {"in Japanese", manifest("\t\"name\"\t\t\"カザミドリ３\"\n"), "カザミドリ３"},
        {"escapes; a tab and a line break shown as spaces",
         manifest("\t\"name\"\t\t\"Kaza \\\"mi\\\" \\\\dori\\t3\\n\"\n"), "Kaza \"mi\" \\dori 3"},
        {"a zero byte shown as a space", manifest(std::string("\t\"name\"\t\"K\0z3\"\n", 15)),
         "K z3"},
        {"Windows line ends", "\"AppState\"\r\n{\r\n\t\"name\"\t\t\"Kz3\"\r\n}\r\n", "Kz3"},
        {"other case, bare words, a comment, a condition",
         "// by hand\nappstate { NAME Kz3 [$LINUX] }", "Kz3"},
        {"the first of two", manifest("\t\"name\"\t\t\"First\"\n\t\"name\"\t\t\"Second\"\n"),
         "First"},
        {"a depot's name before the app's",
         "\"AppState\"\n{\n\t\"InstalledDepots\"\n\t{\n\t\t\"1\"\n\t\t{\n"
         "\t\t\t\"name\"\t\t\"Depot\"\n\t\t}\n\t}\n\t\"name\"\t\t\"Kz3\"\n}\n",
         "Kz3"},
        {"only in a nested block", "\"AppState\" { \"UserConfig\" { \"name\" \"x\" } }",
         std::nullopt},
        {"another root", "\"AppInfo\" { \"name\" \"x\" }", std::nullopt},
        {"no name", head + tail, std::nullopt},
        {"empty", manifest("\t\"name\"\t\t\"\"\n"), std::nullopt},
        {"only blanks", manifest("\t\"name\"\t\t\" \\t \"\n"), std::nullopt},
        {"a block in the name's place", "\"AppState\" { \"name\" { \"a\" \"b\" } }", std::nullopt},
        {"cut short in the name", written.substr(0, written.find("Kazamidori") + 4), std::nullopt},
        {"cut short after the name", written.substr(0, written.find("StateFlags") + 3),
         "Kazamidori 3"},
        {"Shift_JIS, not UTF-8", manifest("\t\"name\"\t\t\"\x83J\x83U\x83~\"\n"), std::nullopt},
        {"Latin-1, not UTF-8", manifest("\t\"name\"\t\t\"Caf\xE9\"\n"), std::nullopt},
        {"a stray brace first", "} \"AppState\" { \"name\" \"Kz3\" }", "Kz3"},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SteamAppName(c.Acf), c.AppName);
    }
}

// Heroic's configuration of one game, GamesConfig/<appName>.json, as Heroic writes it (its
// settings under the game's appName, two-space indents, JSON's escapes) or as a person might
// edit it; the expected values are what a JSON reader reads.
TEST(HeroicGamePrefixTest, ReadsTheWinePrefixOfTheGame) {
    const std::string written =
        "{\n  \"Kz3\": {\n    \"autoInstallDxvk\": true,\n    \"enviromentOptions\": [],\n"
        "    \"wineVersion\": {\n      \"bin\": \"/home/u/.config/heroic/tools/wine/"
        "Wine-GE-Proton8-26/bin/wine\",\n      \"name\": \"Wine - Wine-GE-Proton8-26\",\n"
        "      \"type\": \"wine\"\n    },\n"
        "    \"winePrefix\": \"/home/u/Games/Heroic/Prefixes/default/Kazamidori 3\",\n"
        "    \"wineCrossoverBottle\": \"Heroic\"\n  },\n"
        "  \"version\": \"v0\",\n  \"explicit\": true\n}";
    const struct {
        const char* Name;
        std::string Json;
        std::optional<std::string> Prefix;
    } cases[] = {
        {"as Heroic writes it", written, "/home/u/Games/Heroic/Prefixes/default/Kazamidori 3"},
        {"escapes", "{\"Kz3\":{\"winePrefix\":\"/a\\\\b\\\"c\\/d\\t\\u30AB\\ud83d\\ude00\"}}",
         "/a\\b\"c/d\t\u30AB\xF0\x9F\x98\x80"},
        {"UTF-8 as it stands", "{\"Kz3\":{\"winePrefix\":\"/home/u/カザミドリ３\"}}",
         "/home/u/カザミドリ３"},
        {"another game's", "{\"Other\":{\"winePrefix\":\"/a\"}}", std::nullopt},
        {"at the top", "{\"winePrefix\":\"/a\"}", std::nullopt},
        {"nested deeper", "{\"Kz3\":{\"wine\":{\"winePrefix\":\"/a\"}}}", std::nullopt},
        {"not a string", "{\"Kz3\":{\"winePrefix\":[\"/a\"]}}", std::nullopt},
        {"the game not an object", "{\"Kz3\":\"/a\"}", std::nullopt},
        {"empty", "{\"Kz3\":{\"winePrefix\":\"\"}}", std::nullopt},
        {"a zero character", "{\"Kz3\":{\"winePrefix\":\"/a\\u0000b\"}}", std::nullopt},
        {"cut short", written.substr(0, written.size() - 1), std::nullopt},
        {"a lone surrogate", "{\"Kz3\":{\"winePrefix\":\"/a\\ud800\"}}", std::nullopt},
        {"not UTF-8", "{\"Kz3\":{\"winePrefix\":\"/a\xFF\"}}", std::nullopt},
        {"an array", "[{\"Kz3\":{\"winePrefix\":\"/a\"}}]", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(HeroicGamePrefix(c.Json, "Kz3"), c.Prefix);
    }
}

// A hostile file of a megabyte (the most the search reads) is read in time linear in its size,
// without deep recursion: a recursive reader would overflow its stack, and a quadratic one would
// take hours (10^12 steps). The linear readers take about half a second; the bound leaves room
// for a sanitized build on a busy two-core machine, where they took 33 s while the Heroic reader
// still built every level of nested arrays.
TEST(LauncherFilesTest, HostileFilesAreReadQuickly) {
    const std::size_t size = 1024 * 1024;
    const std::vector<std::string> texts = {
        std::string(size, '{'),
        "\"libraryfolders\"" + std::string(size, '{'),
        "\"AppState\"" + std::string(size, '{'),
        "\"AppState\" { \"name\" \"" + std::string(size, '\\'),
        std::string(size, '"'),
        std::string(size, '['),
        "game:\n  prefix: \"" + std::string(size, ' '),
        "game:\n  prefix: '" + std::string(size, '\n'),
        "game:\n  prefix: /a\n" + std::string(size, ' ') + "b",
        "game:\n" + std::string(size, '#'),
        "{\"a\":" + std::string(size, '['),
        "{\"a\":{\"winePrefix\":\"" + std::string(size, '\\'),
    };
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts) {
        EXPECT_TRUE(SteamLibraryPaths(text).empty());
        EXPECT_FALSE(SteamAppName(text).has_value());
        LutrisGamePrefix(text);
        EXPECT_FALSE(HeroicGamePrefix(text, "a").has_value());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(90));
}

} // namespace
