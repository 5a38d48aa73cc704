// The save file on POSIX only: FIFOs, device nodes and flock have no Windows counterpart of the
// same name; SaveFileWin32Test.cpp tries NUL, CON, pipes and share modes instead.

#include "SaveFile.h"
#include "SaveLayout.h"
#include "SystemFileTest.h"
#include "TestFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace savedata;
namespace fs = std::filesystem;

int ReleaseWaitingOpen(const std::string& path) {
    // Both ends at once release an open waiting on a FIFO.
    return ::open(path.c_str(), O_RDWR | O_NONBLOCK);
}

std::int64_t PositionOf(int fd) {
    return ::lseek(fd, 0, SEEK_CUR);
}

std::int64_t ReadHere(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

int OpenForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void CloseDescriptor(int fd) {
    ::close(fd);
}

bool IsOpenDescriptor(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

namespace {

INSTANTIATE_TEST_SUITE_P(
    Posix, OpenExistingRefuses,
    testing::Values(TRefusedCase{"Fifo",
                                 [](const TTempDir& dir) {
                                     const std::string path = (dir / "AV1.DAT").string();
                                     if (::mkfifo(path.c_str(), 0666) != 0)
                                         ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
                                     return path;
                                 }},
                    TRefusedCase{"Device",
                                 [](const TTempDir&) { return std::string("/dev/null"); }}),
    RefusedCaseName);

TEST(SaveFile, OpensAFileHeldOpenElsewhereAndTakesNoLock) {
    TTempDir dir;
    const fs::path path = dir / "AV1.DAT";
    WriteFile(path, TSaveBuilder().Funds(1000).Bytes);
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);

    TSaveFile file = OpenWithin(path.string());
    ASSERT_TRUE(file.IsOpen());
    // The game, or anyone else, can still lock the file while we hold it.
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);

    TLeI32 funds;
    ASSERT_TRUE(ReadBlock(file, FundsRegion.Offset, &funds, sizeof funds));
    EXPECT_EQ(funds.get(), 1000);
    funds.set(-7);
    ASSERT_TRUE(WriteBlock(file, FundsRegion.Offset, &funds, sizeof funds));
    TLeI32 seen;
    ASSERT_EQ(::pread(other, &seen, sizeof seen, FundsRegion.Offset), 4);
    EXPECT_EQ(seen.get(), -7);

    EXPECT_TRUE(file.Close());
    ::close(other);
}

} // namespace
