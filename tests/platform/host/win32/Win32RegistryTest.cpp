// The real registry through the editor's ANSI calls. The values are written first, into
// HKEY_LOCAL_MACHINE: only under Wine, whose machine hive is the test prefix's own. On a real
// Windows that would change the machine's registration of the game, so the tests skip there.

#include "Registry.h"

#include "RegistryCases.h"
#include "Win32RegistryWriter.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using registrycases::CommandKey;
using registrycases::Open;
using registrycases::TStartup;
const std::wstring GameKey = L"Software\\Classes\\KAZAMIDORI";
const std::wstring CommandKeyW = GameKey + L"\\shell\\open\\command";
const std::wstring TestKey = L"Software\\Kz3Test";

class RegistryWin32 : public testing::Test {
protected:
    void SetUp() override {
        if (!UnderWine())
            GTEST_SKIP() << "writes HKEY_LOCAL_MACHINE; only under Wine is that the test prefix";
        DeleteTree(GameKey);
        DeleteTree(TestKey);
    }
    void TearDown() override {
        if (UnderWine()) {
            DeleteTree(GameKey);
            DeleteTree(TestKey);
        }
    }
};

// The main window's start-up steps, up to the Windows path that becomes the starting folder.
TStartup ReadStartDir() {
    TStartup result = registrycases::ReadCommand();
    if (!result.Opened)
        return result;
    if (result.Text.size() >= 7)
        result.Text.resize(result.Text.size() - 7);
    result.Text += "USR";
    return result;
}

std::vector<std::uint8_t> Utf16(const std::wstring& text) {
    std::vector<std::uint8_t> bytes;
    for (const wchar_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST_F(RegistryWin32, StartupGivesTheWindowsPathOfTheSaveFolder) {
    const std::wstring a259(259, L'a');
    const struct {
        const char* Name;
        std::function<bool()> Put; // nothing to put: the key is missing
        bool Opened;
        LONG Query;
        std::string Text;
    } cases[] = {
        {"key missing",
         [] {
             return PutText(L"Software\\Classes\\Other\\shell\\open\\command", nullptr, REG_SZ,
                            L"C:\\X\\X.EXE") &&
                    PutText(GameKey + L"x\\shell\\open\\command", nullptr, REG_SZ, L"C:\\Y.EXE");
         },
         false, -1, ""},
        {"key without default value",
         [] { return PutText(CommandKeyW, L"Other", REG_SZ, L"C:\\KZ3\\KZ3.EXE"); }, true,
         ERROR_FILE_NOT_FOUND, "USR"},
        {"key there only as a parent",
         [] { return PutText(CommandKeyW + L"\\ddeexec", nullptr, REG_SZ, L"x"); }, true,
         ERROR_FILE_NOT_FOUND, "USR"},
        {"empty default value", [] { return PutText(CommandKeyW, nullptr, REG_SZ, L""); }, true,
         ERROR_SUCCESS, "USR"},
        {"seven bytes", [] { return PutText(CommandKeyW, nullptr, REG_SZ, L"KZ3.EXE"); }, true,
         ERROR_SUCCESS, "USR"},
        {"six bytes", [] { return PutText(CommandKeyW, nullptr, REG_SZ, L"KZ.EXE"); }, true,
         ERROR_SUCCESS, "KZ.EXEUSR"},
        {"program path", [] { return PutText(CommandKeyW, nullptr, REG_SZ, L"C:\\KZ3\\KZ3.EXE"); },
         true, ERROR_SUCCESS, "C:\\KZ3\\USR"},
        {"expandable string",
         [] { return PutText(CommandKeyW, nullptr, REG_EXPAND_SZ, L"C:\\KZ3\\KZ3.EXE"); }, true,
         ERROR_SUCCESS, "C:\\KZ3\\USR"},
        {"stored without its zero",
         [] { return PutValue(CommandKeyW, nullptr, REG_SZ, Utf16(L"C:\\KZ3\\KZ3.EXE")); }, true,
         ERROR_SUCCESS, "C:\\KZ3\\USR"},
        {"259 characters fill the buffer",
         [&] { return PutText(CommandKeyW, nullptr, REG_SZ, a259); }, true, ERROR_SUCCESS,
         std::string(252, 'a') + "USR"},
        {"260 characters do not fit",
         [&] { return PutText(CommandKeyW, nullptr, REG_SZ, a259 + L"a"); }, true, ERROR_MORE_DATA,
         "USR"},
        // カザミドリ３ is 12 bytes in CP932; taking 7 leaves カザ and the first byte of ミ.
        {"double-byte text",
         [] { return PutText(CommandKeyW, nullptr, REG_SZ, L"C:\\カザミドリ３"); }, true,
         ERROR_SUCCESS, "C:\\\x83\x4A\x83\x55\x83USR"},
        // 130 double-byte characters are 260 bytes; with the zero they do not fit.
        {"double-byte text one byte too long",
         [] { return PutText(CommandKeyW, nullptr, REG_SZ, std::wstring(130, L'カ')); }, true,
         ERROR_MORE_DATA, "USR"},
        {"key name in other case",
         [] {
             return PutText(L"software\\classes\\Kazamidori\\SHELL\\open\\Command", nullptr, REG_SZ,
                            L"C:\\KZ3\\KZ3.EXE");
         },
         true, ERROR_SUCCESS, "C:\\KZ3\\USR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DeleteTree(GameKey);
        ASSERT_TRUE(c.Put());
        const TStartup startup = ReadStartDir();
        EXPECT_EQ(startup.Opened, c.Opened);
        if (c.Opened) {
            EXPECT_EQ(startup.Query, c.Query);
            EXPECT_EQ(startup.Text, c.Text);
        }
    }
    DeleteTree(L"Software\\Classes\\Other");
    DeleteTree(GameKey + L"x");
}

TEST_F(RegistryWin32, ValuesComeOutByType) {
    ASSERT_TRUE(PutText(TestKey, L"Sz", REG_SZ, L"a\tbA"));
    ASSERT_TRUE(PutText(TestKey, L"Expand", REG_EXPAND_SZ, L"%ProgramFiles%\\x"));
    ASSERT_TRUE(PutValue(TestKey, L"Multi", REG_MULTI_SZ, Utf16(std::wstring(L"a\0b\0\0", 5))));
    ASSERT_TRUE(PutValue(TestKey, L"Dword", REG_DWORD, {0x1f, 0, 0, 0}));
    ASSERT_TRUE(PutValue(TestKey, L"Binary", REG_BINARY, {0x01, 0x02, 0xff}));
    ASSERT_TRUE(PutValue(TestKey, L"Wide", REG_EXPAND_SZ, {0x41, 0x00, 0x42, 0x30, 0x00, 0x00}));
    ASSERT_TRUE(PutValue(TestKey, L"Unended", REG_SZ, {0x41, 0x00}));
    ASSERT_TRUE(PutValue(TestKey, L"None", REG_NONE, {}));
    ASSERT_TRUE(PutText(TestKey, L"Hangul", REG_SZ, L"한"));
    // No best fit: the yen sign must not come out as the path separator 0x5C.
    ASSERT_TRUE(PutText(TestKey, L"Yen", REG_SZ, L"C:\u00A5X"));
    ASSERT_TRUE(PutText(TestKey, L"カナ", REG_SZ, L"ｶﾅ"));
    const std::vector<registrycases::TValue> cases{
        {"SZ", REG_SZ, std::string("a\tbA\0", 5)},
        {"expand", REG_EXPAND_SZ, std::string("%ProgramFiles%\\x\0", 17)},
        {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"Dword", REG_DWORD, std::string("\x1f\0\0\0", 4)},
        {"Binary", REG_BINARY, "\x01\x02\xff"},
        {"Wide", REG_EXPAND_SZ, std::string("A\x82\xA0\0", 4)},
        {"Unended", REG_SZ, std::string("A\0", 2)},
        {"None", REG_NONE, ""},
        {"Hangul", REG_SZ, std::string("?\0", 2)},
        {"Yen", REG_SZ, std::string("C:?X\0", 5)},
        {"\x83\x4A\x83\x69", REG_SZ, std::string("\xB6\xC5\0", 3)},
    };
    registrycases::ExpectValues("software\\KZ3TEST", cases);
}

TEST_F(RegistryWin32, SizeIsReportedAndShortBuffersAreLeftAlone) {
    ASSERT_TRUE(PutText(CommandKeyW, nullptr, REG_SZ, L"C:\\KZ3\\KZ3.EXE"));
    registrycases::ExpectSizeReportedAndShortBuffersLeftAlone();
}

TEST_F(RegistryWin32, HandlesAreCheckedAndNothingIsWritten) {
    ASSERT_TRUE(PutText(CommandKeyW, nullptr, REG_SZ, L"x"));
    registrycases::ExpectHandlesChecked();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kz3Missing", 0, KEY_QUERY_VALUE, &key),
              ERROR_FILE_NOT_FOUND);
}

// The value is read at each query, as the real calls do: a change made meanwhile shows.
TEST_F(RegistryWin32, ValueIsReadAtEachQuery) {
    ASSERT_TRUE(PutText(CommandKeyW, nullptr, REG_SZ, L"first"));
    HKEY key = Open(CommandKey);
    ASSERT_TRUE(PutText(CommandKeyW, nullptr, REG_SZ, L"second one"));
    char buffer[16];
    DWORD size = sizeof buffer;
    ASSERT_EQ(
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "second one");
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

} // namespace
