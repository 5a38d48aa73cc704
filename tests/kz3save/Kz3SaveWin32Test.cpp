// What only Windows has: the programs' version resources, as Explorer reads them, in Japanese and
// in English.

#include <windows.h>

#include "ProgramRun.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program's version resource, read the way Explorer reads it.
class TVersionInfo {
public:
    explicit TVersionInfo(const std::filesystem::path& program) {
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
        Data.resize(size);
        Found = size > 0 && ::GetFileVersionInfoW(program.c_str(), 0, size, Data.data());
    }
    bool Found = false;

    std::vector<std::pair<WORD, WORD>> Translations() {
        std::vector<std::pair<WORD, WORD>> pairs;
        void* value = nullptr;
        UINT length = 0;
        if (Found && ::VerQueryValueW(Data.data(), L"\\VarFileInfo\\Translation", &value, &length))
            for (UINT i = 0; i + 4 <= length; i += 4) {
                const auto* words = static_cast<const WORD*>(value) + i / 2;
                pairs.emplace_back(words[0], words[1]);
            }
        return pairs;
    }

    std::wstring String(const wchar_t* block, const wchar_t* name) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
        if (!Found || !::VerQueryValueW(Data.data(), path.c_str(), &value, &length) || length == 0)
            return {};
        return std::wstring(static_cast<const wchar_t*>(value), length - 1);
    }

private:
    std::vector<char> Data;
};

TEST(VersionResource, BothProgramsNameThemselvesInJapaneseAndInEnglish) {
    for (const char* program : {KZ3SAVE_PROGRAM, KZ3_EDITOR_PROGRAM}) {
        SCOPED_TRACE(program);
        TVersionInfo info(program);
        ASSERT_TRUE(info.Found);
        const std::vector<std::pair<WORD, WORD>> both{{0x0411, 1200}, {0x0409, 1200}};
        EXPECT_EQ(info.Translations(), both);
        // The window's title, カザミドリ３ Editor, and its English.
        EXPECT_EQ(info.String(L"041104B0", L"ProductName"),
                  L"\u30AB\u30B6\u30DF\u30C9\u30EA\uFF13 Editor");
        EXPECT_EQ(info.String(L"041104B0", L"FileDescription"),
                  L"\u30AB\u30B6\u30DF\u30C9\u30EA\uFF13 Editor");
        EXPECT_EQ(info.String(L"040904B0", L"ProductName"), L"Kazamidori 3 Editor");
        EXPECT_EQ(info.String(L"040904B0", L"FileDescription"), L"Kazamidori 3 Editor");
        const std::wstring name = std::filesystem::path(program).filename().wstring();
        for (const wchar_t* block : {L"041104B0", L"040904B0"}) {
            EXPECT_EQ(info.String(block, L"OriginalFilename"), name);
            EXPECT_EQ(info.String(block, L"FileVersion"), L"" KZ3_VERSION);
        }
    }
}

// A program that cannot be started is reported with the system's error code and its words, not
// only as an exit code of -1 with nothing written.
void StartAMissingProgram() {
    const TProgramRun run = RunProgram(
        std::filesystem::path(KZ3SAVE_PROGRAM).parent_path() / "no-such-program.exe", {"--help"});
    EXPECT_EQ(run.ExitCode, -1);
    EXPECT_NE(run.Err.find("error 2 "), std::string::npos) << run.Err;
}

TEST(ProgramRunWin32, AStartThatFailsIsReportedWithTheSystemsError) {
    EXPECT_NONFATAL_FAILURE(StartAMissingProgram(), "CreateProcessW failed for");
}

} // namespace
