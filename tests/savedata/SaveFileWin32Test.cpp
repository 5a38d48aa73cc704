// The save file on Windows only: the DOS device names, the device namespace with its pipes, and
// share modes have no POSIX counterpart; SaveFilePosixTest.cpp tries FIFOs and flock instead.

#include "SaveFile.h"
#include "SaveLayout.h"
#include "SystemFileTest.h"
#include "TestFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <io.h>
#include <random>
#include <string>
#include <windows.h>

using namespace savedata;
namespace fs = std::filesystem;

namespace {

std::wstring Wide(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

// Opens on Windows never wait for another program; nothing to release.
int ReleaseWaitingOpen(const std::string&) {
    return -1;
}

std::int64_t PositionOf(int fd) {
    return ::_lseeki64(fd, 0, SEEK_CUR);
}

std::int64_t ReadHere(int fd, void* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(size));
}

int OpenForReading(const std::string& path) {
    return ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void CloseDescriptor(int fd) {
    ::_close(fd);
}

bool IsOpenDescriptor(int fd) {
    return ::_get_osfhandle(fd) != -1;
}

namespace {

INSTANTIATE_TEST_SUITE_P(
    Win32, OpenExistingRefuses,
    testing::Values(
        TRefusedCase{"Nul", [](const TTempDir&) { return std::string("NUL"); }},
        TRefusedCase{"Con", [](const TTempDir&) { return std::string("CON"); }},
        TRefusedCase{"NulWithAnExtension", [](const TTempDir&) { return std::string("nul.dat"); }},
        TRefusedCase{"Drive", [](const TTempDir&) { return std::string("\\\\.\\C:"); }},
        TRefusedCase{"NotUtf8",
                     [](const TTempDir& dir) { return Utf8(dir.Path()) + "\\AV\xff.DAT"; }}),
    RefusedCaseName);

// A pipe is refused by its name alone: opening it, even only to look, would connect to its server.
TEST(SaveFileWin32, PipesAreRefusedWithoutConnecting) {
    const std::wstring name =
        L"\\\\.\\pipe\\kz3test-" + std::to_wstring(std::random_device{}()) + L"-AV1.DAT";
    const HANDLE server =
        ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT,
                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();

    std::string narrow(name.begin(), name.end());
    std::string slashes = narrow;
    for (char& c : slashes)
        c = c == '\\' ? '/' : c;
    std::string question = narrow;
    question[2] = '?';
    for (const std::string& path : {narrow, slashes, question}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(OpenWithin(path).IsOpen());
        // Still listening: no client ever connected.
        EXPECT_FALSE(::ConnectNamedPipe(server, nullptr));
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    }
    ::CloseHandle(server);
}

TEST(SaveFileWin32, UnicodeNamesComeAsUtf8) {
    TTempDir dir;
    const fs::path path = dir.Path() / fs::path(u8"カザミドリ３ AV1.DAT");
    WriteFile(path, TSaveBuilder().Funds(1234).Bytes);
    TSaveFile file = OpenWithin(Utf8(path));
    ASSERT_TRUE(file.IsOpen());
    TLeI32 funds;
    ASSERT_TRUE(ReadBlock(file, FundsRegion.Offset, &funds, sizeof funds));
    EXPECT_EQ(funds.get(), 1234);
}

// The game, or anyone else, may hold the save open while we change it, as long as it lets others
// read and write; we take no lock, and one that keeps writers out keeps us out.
TEST(SaveFileWin32, ShareModesOfAnotherHolder) {
    const struct {
        const char* Name;
        DWORD Share;
        bool Opens;
    } cases[] = {
        {"read and write", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"read, write and delete", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
        {"read only", FILE_SHARE_READ, false},
        {"write only", FILE_SHARE_WRITE, false},
        {"nothing", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        const fs::path path = dir / "AV1.DAT";
        const TBytes before = TSaveBuilder().Funds(1000).Bytes;
        WriteFile(path, before);
        const HANDLE other =
            ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, c.Share, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE) << ::GetLastError();

        TSaveFile file = OpenWithin(path.string());
        ASSERT_EQ(file.IsOpen(), c.Opens);
        if (c.Opens) {
            OVERLAPPED whole{};
            EXPECT_TRUE(::LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                     MAXDWORD, MAXDWORD, &whole))
                << ::GetLastError();
            EXPECT_TRUE(::UnlockFileEx(other, 0, MAXDWORD, MAXDWORD, &whole));

            TLeI32 funds;
            funds.set(-7);
            ASSERT_TRUE(WriteBlock(file, FundsRegion.Offset, &funds, sizeof funds));
            OVERLAPPED at{};
            at.Offset = FundsRegion.Offset;
            TLeI32 seen;
            DWORD got = 0;
            ASSERT_TRUE(::ReadFile(other, &seen, sizeof seen, &got, &at));
            EXPECT_EQ(got, 4u);
            EXPECT_EQ(seen.get(), -7);
            EXPECT_TRUE(file.Close());
        }
        ::CloseHandle(other);
        if (!c.Opens) {
            EXPECT_EQ(ReadFile(path), before);
        }
    }
}

} // namespace
