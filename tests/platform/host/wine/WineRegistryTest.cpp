#include "Registry.h"

#include "RegistryCases.h"

#include "ScopedEnv.h"
#include "TestFiles.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using registrycases::CommandKey;
using registrycases::ReadCommand;
using registrycases::TStartup;
const std::string CommandSection =
    R"([Software\\Classes\\KAZAMIDORI\\shell\\open\\command] 1700000000)"
    "\n#time=1da0b0c0d0e0f00\n";

std::string Hive(const std::string& body) {
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n" + body;
}

void WriteText(const fs::path& path, const std::string& text) {
    WriteFile(path, TBytes(text.begin(), text.end()));
}

// Runs the start-up steps on a fresh prefix; without a hive text the prefix has no system.reg,
// and with `makePrefix` false there is no prefix folder at all.
TStartup StartupWith(const std::optional<std::string>& hiveText, bool makePrefix = true) {
    TTempDir temp;
    const fs::path prefix = temp / "prefix";
    TScopedEnv env("WINEPREFIX", prefix.string());
    if (makePrefix)
        fs::create_directories(prefix);
    if (hiveText)
        WriteText(prefix / "system.reg", *hiveText);
    return ReadCommand();
}

TEST(RegistryStartupTest, GivesTheGamesRegisteredCommand) {
    const std::string a259(259, 'a');
    const struct {
        const char* Name;
        std::optional<std::string> HiveText;
        bool Opened;
        LONG Query;
        std::string Text;
    } cases[] = {
        {"prefix without system.reg", std::nullopt, false, -1, ""},
        {"key missing",
         Hive(R"([Software\\Classes\\Other\\shell\\open\\command] 1700000000)"
              "\n@=\"C:\\\\X\\\\X.EXE\"\n"
              R"([Software\\Classes\\KAZAMIDORI\\shell] 1700000000)"
              "\n@=\"C:\\\\Y\\\\Y.EXE\"\n"),
         false, -1, ""},
        {"not a Wine hive", "REGEDIT4\n\n" + CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n", false,
         -1, ""},
        {"key without default value", Hive(CommandSection + "\"Other\"=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_FILE_NOT_FOUND, ""},
        {"key there only as a parent",
         Hive(R"([Software\\Classes\\KAZAMIDORI\\shell\\open\\command\\ddeexec] 1700000000)"
              "\n@=\"x\"\n"),
         true, ERROR_FILE_NOT_FOUND, ""},
        {"empty default value", Hive(CommandSection + "@=\"\"\n"), true, ERROR_SUCCESS, ""},
        {"seven bytes", Hive(CommandSection + "@=\"KZ3.EXE\"\n"), true, ERROR_SUCCESS, "KZ3.EXE"},
        {"six bytes", Hive(CommandSection + "@=\"KZ.EXE\"\n"), true, ERROR_SUCCESS, "KZ.EXE"},
        {"program path", Hive(CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"), true, ERROR_SUCCESS,
         "C:\\KZ3\\KZ3.EXE"},
        {"expandable string", Hive(CommandSection + "@=str(2):\"C:\\\\KZ3\\\\KZ3.EXE\"\n"), true,
         ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"259 characters fill the buffer", Hive(CommandSection + "@=\"" + a259 + "\"\n"), true,
         ERROR_SUCCESS, a259},
        {"260 characters do not fit", Hive(CommandSection + "@=\"" + a259 + "a\"\n"), true,
         ERROR_MORE_DATA, ""},
        // カザミドリ３ in CP932.
        {"double-byte text, escaped",
         Hive(CommandSection + R"(@="C:\\\x30ab\x30b6\x30df\x30c9\x30ea\xff13")"
                               "\n"),
         true, ERROR_SUCCESS, "C:\\\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A\x82\x52"},
        {"double-byte text, UTF-8", Hive(CommandSection + "@=\"C:\\\\カザミドリ３\"\n"), true,
         ERROR_SUCCESS, "C:\\\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A\x82\x52"},
        {"key name in other case",
         Hive(R"([software\\classes\\Kazamidori\\SHELL\\open\\Command] 1700000000)"
              "\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        // Key names that only decoding matches: an escaped letter, an empty part, non-ASCII text.
        {"key name with an escaped letter",
         Hive(R"([Soft\x0077are\\Classes\\KAZAMIDORI\\shell\\open\\command] 1700000000)"
              "\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"key name with an empty part",
         Hive(R"([Software\\\\Classes\\KAZAMIDORI\\shell\\open\\command] 1700000000)"
              "\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"key name with an escaped separator",
         Hive(R"([Software\\Classes\\KAZAMIDORI\x005cshell\\open\\command] 1700000000)"
              "\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        // The Kelvin sign folds to 'k', as Windows compares names.
        {"key name with a letter beyond ASCII",
         Hive("[Software\\\\Classes\\\\\xE2\x84\xAA"
              "AZAMIDORI\\\\shell\\\\open\\\\command] 1700000000\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"section line indented", Hive("  \t" + CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"key name only inside a value",
         Hive(R"([Software\\Classes\\Other] 1700000000)"
              "\n\"A\"=\"" +
              CommandSection.substr(0, CommandSection.find('\n')) + "\"\n"),
         false, -1, ""},
        {"key's own section after one below it",
         Hive(R"([Software\\Classes\\KAZAMIDORI\\shell\\open\\command\\ddeexec] 1700000000)"
              "\n@=\"x\"\n" +
              CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        // The search ends with the key's first section: a second one is never read.
        {"key's section twice",
         Hive(CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n" + CommandSection +
              "@=\"C:\\\\WRONG\\\\X.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"many other keys before it", Hive([] {
             std::string others;
             for (int i = 0; i < 2000; ++i)
                 others +=
                     "[Software\\\\Classes\\\\.x" + std::to_string(i) +
                     "] 1700000000\n@=\"C:\\\\X.EXE\"\n[Software\\\\Classes\\\\Kazamidorii] 0\n";
             return others;
         }() + CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         true, ERROR_SUCCESS, "C:\\KZ3\\KZ3.EXE"},
        {"escapes",
         Hive(CommandSection + R"(@="C:\\K\"Z\x30421\\KZ3.EXE")"
                               "\n"),
         true, ERROR_SUCCESS,
         "C:\\K\"Z\x82\xA0"
         "1\\KZ3.EXE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStartup startup = StartupWith(c.HiveText);
        EXPECT_EQ(startup.Opened, c.Opened);
        if (c.Opened) {
            EXPECT_EQ(startup.Query, c.Query);
            EXPECT_EQ(startup.Text, c.Text);
        }
    }
}

TEST(RegistryStartupTest, NoPrefixMeansNoKey) {
    EXPECT_FALSE(StartupWith(std::nullopt, false).Opened);
}

TEST(RegistryStartupTest, MalformedHiveLacksOnlyWhatCannotBeRead) {
    const std::string good = CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n";
    const std::string junkKey = R"([Software\\Junk] 1700000000)"
                                "\n";
    const char zeros[] = "[Software\\\\Ju\0nk]\n\"A\"=\"x\0y\n\0\n";
    const TBytes random = RandomBytes(8192, 7);
    const std::string binary(random.begin(), random.end());
    const std::string huge(2 * 1024 * 1024, 'x');
    std::string hugeHex;
    for (int i = 0; i < 200000; ++i)
        hugeHex += "00,";
    const struct {
        const char* Name;
        std::string HiveText;
        std::optional<std::string> Text; // nothing: the key cannot be opened
    } cases[] = {
        {"unterminated key name, values after it belong to no key",
         Hive(good + "[Software\\\\Broken\n@=\"C:\\\\WRONG\\\\X.EXE\"\n"), "C:\\KZ3\\KZ3.EXE"},
        {"unterminated name of the wanted key",
         Hive(R"([Software\\Classes\\KAZAMIDORI\\shell\\open\\command)"
              "\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         std::nullopt},
        {"unterminated quotes", Hive(good + "\"Oops=\"x\n@=\"C:\\\\WRONG\n@=\n@\n\"\n"),
         "C:\\KZ3\\KZ3.EXE"},
        {"bad numbers",
         Hive(junkKey +
              "\"A\"=hex:zz,01\n\"B\"=hex(zz):01\n\"C\"=dword:123456789\n\"D\"=dword:\n"
              "\"E\"=str(2)\"x\"\n\"F\"=hex:01,,02\n\"G\"=hex(100000000):00\n\"H\"=what:1\n" +
              good),
         "C:\\KZ3\\KZ3.EXE"},
        {"bad data inside the wanted key",
         Hive(CommandSection + "@=hex:zz\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n@=dword:\n"),
         "C:\\KZ3\\KZ3.EXE"},
        {"continued hex runs into the next value",
         Hive(CommandSection + "\"A\"=hex:01,02,\\\n@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n"),
         "C:\\KZ3\\KZ3.EXE"},
        {"continued hex runs into the next key",
         Hive(good + "\"A\"=hex:01,02,\\\n" +
              R"([Software\\Classes\\KAZAMIDORI\\shell\\open\\command\\ddeexec])"
              "\n@=\"C:\\\\WRONG\\\\X.EXE\"\n"),
         "C:\\KZ3\\KZ3.EXE"},
        {"continued hex at the end of the file", Hive(good + "\"A\"=hex:01,\\"),
         "C:\\KZ3\\KZ3.EXE"},
        {"escapes cut short",
         Hive("[Software\\\\Junk\\\n\"A\"=\"abc\\\n\"B\"=\"\\x\\777\\8\\\"\n" + good),
         "C:\\KZ3\\KZ3.EXE"},
        {"invalid UTF-8",
         Hive(
             "[Software\\\\\xff\xfe\xc3]\n\"\xe3\x81\"=\"\xf4\x90\x80\x80\xc0\xaf\xed\xa0\x80\"\n" +
             good),
         "C:\\KZ3\\KZ3.EXE"},
        {"zero bytes", Hive(std::string(zeros, sizeof zeros - 1) + good), "C:\\KZ3\\KZ3.EXE"},
        {"binary junk", Hive(binary + "\n" + good), "C:\\KZ3\\KZ3.EXE"},
        {"huge lines",
         Hive(huge + "\n[" + huge + "\n\"A\"=\"" + huge + "\n" + junkKey + "\"B\"=hex:" + hugeHex +
              "\n" + good),
         "C:\\KZ3\\KZ3.EXE"},
        {"carriage returns", Hive(CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\r\n"),
         "C:\\KZ3\\KZ3.EXE"},
        {"cut inside the wanted value", Hive(CommandSection + "@=\"C:\\\\KZ3"), ""},
        {"cut inside the wanted key name",
         Hive("[Software\\\\Classes\\\\KAZAMIDORI\\\\shell\\\\op"), std::nullopt},
        {"header cut short", "WINE REGISTRY Vers", std::nullopt},
        {"older version", "WINE REGISTRY Version 1\n" + good, std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStartup startup = StartupWith(c.HiveText);
        EXPECT_EQ(startup.Opened, c.Text.has_value());
        if (c.Text) {
            EXPECT_EQ(startup.Text, *c.Text);
        }
    }
}

class RegistryTest : public testing::Test {
protected:
    void WriteHive(const std::string& body) {
        fs::create_directories(Prefix);
        WriteText(Prefix / "system.reg", Hive(body));
    }

    TTempDir Temp;
    fs::path Prefix = Temp / "prefix";
    TScopedEnv Env{"WINEPREFIX", Prefix.string()};
};

TEST_F(RegistryTest, ValuesComeOutByType) {
    WriteHive(R"([Software\\Kz3Test] 1700000000
#time=1da0b0c0d0e0f00
"Sz"="a\tb\101"
"Expand"=str(2):"%ProgramFiles%\\x"
"Multi"=str(7):"a\0b\0"
"Dword"=dword:0000001f
"Binary"=hex:01,02,ff
"Wide"=hex(2):41,00,42,30,00,00
"Unended"=hex(1):41,00
"Long"=hex:01,02,\
  03,\
  04
"None"=hex(0):
"Hangul"="한"
"Weird \"name\""="w"
)");
    const std::vector<registrycases::TValue> cases{
        {"SZ", REG_SZ, std::string("a\tbA\0", 5)},
        {"expand", REG_EXPAND_SZ, std::string("%ProgramFiles%\\x\0", 17)},
        {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"Dword", REG_DWORD, std::string("\x1f\0\0\0", 4)},
        {"Binary", REG_BINARY, "\x01\x02\xff"},
        {"Wide", REG_EXPAND_SZ, std::string("A\x82\xA0\0", 4)},
        {"Unended", REG_SZ, std::string("A\0", 2)},
        {"Long", REG_BINARY, "\x01\x02\x03\x04"},
        {"None", REG_NONE, ""},
        {"Hangul", REG_SZ, std::string("?\0", 2)},
        {"weird \"NAME\"", REG_SZ, std::string("w\0", 2)},
    };
    registrycases::ExpectValues("software\\KZ3TEST", cases);
}

TEST_F(RegistryTest, SizeIsReportedAndShortBuffersAreLeftAlone) {
    WriteHive(CommandSection + "@=\"C:\\\\KZ3\\\\KZ3.EXE\"\n");
    registrycases::ExpectSizeReportedAndShortBuffersLeftAlone();
}

TEST_F(RegistryTest, HandlesAreChecked) {
    WriteHive(CommandSection + "@=\"x\"\n");
    registrycases::ExpectHandlesChecked();
}

TEST_F(RegistryTest, HiveIsReadAtEachOpen) {
    WriteHive(CommandSection + "@=\"first\"\n");
    HKEY first = registrycases::Open(CommandKey);
    WriteHive(CommandSection + "@=\"second\"\n");
    HKEY second = registrycases::Open(CommandKey);

    char buffer[16];
    DWORD size = sizeof buffer;
    ASSERT_EQ(
        RegQueryValueExA(second, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(second), ERROR_SUCCESS);

    fs::remove(Prefix / "system.reg");
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, CommandKey, 0, KEY_QUERY_VALUE, &key),
              ERROR_FILE_NOT_FOUND);
}

} // namespace
