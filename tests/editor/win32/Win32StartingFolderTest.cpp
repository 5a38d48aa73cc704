// Where the open dialog starts on Windows: the game's registered command in the machine's own
// registry (the test prefix's, under Wine), with the byte rules of the Linux build, and the
// Windows path itself as the folder.

#include "DialogScript.h"
#include "OpenDialog.h"
#include "Unit1.h"
#include "Win32Native.h"
#include "Win32RegistryWriter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::wstring GameKey = L"Software\\CLASSES\\KAZAMIDORI";
const std::wstring CommandKey = GameKey + L"\\shell\\open\\command";

// The folder the open dialog starts in when 選択 is clicked (the click is then cancelled).
std::string DialogStartsIn() {
    auto window = std::make_unique<TForm1>();
    window->Show();
    TOpenDialog::SetNextCancel();
    const HWND button =
        static_cast<win32::TWin32Control*>(window->Button1->NativeControl())->WindowHandle();
    ::SendMessageW(button, BM_CLICK, 0, 0);
    const std::string folder = window->OpenDialog1->InitialDir;
    window->Close();
    TOpenDialog::ClearScript();
    return folder;
}

class TStartingFolderWin32 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UnderWine()) << "writes into HKEY_LOCAL_MACHINE: only in the test prefix";
        DeleteTree(GameKey);
    }
    void TearDown() override { DeleteTree(GameKey); }
};

TEST_F(TStartingFolderWin32, IsTheSaveFolderBesideTheRegisteredProgramAsAWindowsPath) {
    EXPECT_EQ(DialogStartsIn(), "") << "no key: the dialog's own start";
    ASSERT_TRUE(PutText(CommandKey, nullptr, REG_SZ, L"C:\\KZ3\\KZ3.EXE"));
    EXPECT_EQ(DialogStartsIn(), "C:\\KZ3\\USR");
    // A Japanese folder, stored as the game's installer does, reaches the dialog as UTF-8.
    ASSERT_TRUE(PutText(CommandKey, nullptr, REG_SZ, L"D:\\ゲーム\\KZ3.EXE"));
    EXPECT_EQ(DialogStartsIn(), "D:\\ゲーム\\USR");
}

TEST_F(TStartingFolderWin32, CutsSevenBytesOffTheRegisteredCommand) {
    const std::wstring a259(259, L'a');
    struct TCase {
        const char* Name;
        std::optional<std::wstring> Value; // the default value; nothing: the key has none
        std::string InitialDir;
    };
    const std::vector<TCase> cases{
        {"no value at all", std::nullopt, "USR"},
        {"6 bytes", L"KZ.EXE", "KZ.EXEUSR"},
        {"7 bytes", L"KZ3.EXE", "USR"},
        {"8 bytes", L"AKZ3.EXE", "AUSR"},
        {"259 bytes, the most the 260-byte buffer holds", a259, std::string(252, 'a') + "USR"},
        {"260 bytes, one too many", a259 + L"a", "USR"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        DeleteTree(GameKey);
        if (c.Value)
            ASSERT_TRUE(PutText(CommandKey, nullptr, REG_SZ, *c.Value));
        else
            ASSERT_TRUE(PutText(CommandKey, L"Other", REG_SZ, L"x"));
        EXPECT_EQ(DialogStartsIn(), c.InitialDir);
    }
}

} // namespace
