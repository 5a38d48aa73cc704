// The hive file reader beneath the registry calls, and its mapping of the file.

#include "WineRegistryHive.h"

#include "TestFiles.h"

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <numeric>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    WriteFile(path, TBytes(text.begin(), text.end()));
}

std::string PathOf(const fs::path& path) {
    return path.string();
}

// How much of the mapping that holds `address` is resident, in KiB, from /proc/self/smaps.
long ResidentKiB(const void* address) {
    // Each mapping in smaps starts with a header line such as "7f00-7f10 r--p", followed by its
    // fields, one to a line.
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        // The dash tells a header from a field whose name starts with a hex digit: "Anonymous:"
        // yields the number A, but then an 'n'.
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            // The end address is exclusive; it may already belong to the next mapping.
            inside = from <= at && at < to;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            // stol skips the padding and stops before the unit, so "Rss:  8192 kB" gives 8192.
            return std::stol(line.substr(4));
        }
    }
    return -1;
}

TEST(RegistryHiveTest, ReadsAKeyOfAnyHiveFile) {
    TTempDir temp;
    WriteText(temp / "user.reg", "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\n\n"
                                 "[Software\\\\Wine\\\\Drives] 1700000000\n\"d:\"=\"cdrom\"\n");
    // The names are asked for in lower case although the file writes them with capitals; the key
    // must be found all the same.
    const auto values = ReadHiveKey(PathOf(temp / "user.reg"), {u"software", u"wine", u"drives"});
    ASSERT_TRUE(values.has_value());
    ASSERT_EQ(values->count(u"d:"), 1u);
    const THiveValue& value = values->at(u"d:");
    EXPECT_EQ(value.Type, REG_SZ);
    // The text comes as UTF-16, low byte first, with its terminator: six units, twelve bytes.
    const std::vector<BYTE> cdrom{'c', 0, 'd', 0, 'r', 0, 'o', 0, 'm', 0, 0, 0};
    EXPECT_EQ(value.Data, cdrom);

    EXPECT_FALSE(ReadHiveKey(PathOf(temp / "user.reg"), {u"software", u"other"}).has_value());
    EXPECT_FALSE(ReadHiveKey(PathOf(temp / "missing.reg"), {u"software"}).has_value());
    EXPECT_FALSE(ReadHiveKey(PathOf(temp.Path()), {u"software"}).has_value()) << "a folder";
}

TEST(RegistryHiveTest, PassedPagesAreGivenBack) {
    TTempDir temp;
    constexpr std::size_t Size = 8 * 1024 * 1024;
    WriteText(temp / "big.reg", std::string(Size, 'x'));
    THiveMapping mapping(PathOf(temp / "big.reg"), Size);
    const std::string_view text = mapping.Text();
    ASSERT_EQ(text.size(), Size);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    unsigned sum = 0;
    // One byte read from a page is enough to make the whole page resident.
    for (std::size_t at = 0; at < Size; at += static_cast<std::size_t>(pageSize))
        sum += static_cast<unsigned char>(text[at]);
    // With pages of 4096 bytes that is 2048 reads of 'x' (120), a sum of 245760.
    EXPECT_EQ(sum, 'x' * (Size / static_cast<std::size_t>(pageSize)));
    EXPECT_GE(ResidentKiB(text.data()), 7 * 1024L) << "every page was read";

    // The text must not be read between this and the measurement, since a read would bring pages
    // back in.
    mapping.Release(Size);
    EXPECT_LE(ResidentKiB(text.data()), 256L);
}

TEST(RegistryHiveTest, AFileCutShortWhileMappedReadsAsZeros) {
    TTempDir temp;
    constexpr std::size_t Size = 1024 * 1024;
    WriteText(temp / "system.reg", std::string(Size, 'a'));
    {
        THiveMapping mapping(PathOf(temp / "system.reg"), Size);
        ASSERT_EQ(mapping.Text().size(), Size);
        // Another program rewrites the hive in place.
        fs::resize_file(temp / "system.reg", 4096);
        const std::string_view text = mapping.Text();
        // This byte lies within the 4096 that the file keeps; the two read next lie beyond its new
        // end, where a plain file mapping would raise SIGBUS.
        EXPECT_EQ(text[100], 'a');
        EXPECT_EQ(text[Size / 2], '\0');
        EXPECT_EQ(text[Size - 1], '\0');
        EXPECT_TRUE(mapping.Cut());
    }
    // The file is now shorter than the size passed, so the text ends with the file, and a mapping
    // made after the cut does not count as cut.
    THiveMapping again(PathOf(temp / "system.reg"), Size);
    EXPECT_EQ(again.Text(), std::string(4096, 'a'));
    EXPECT_FALSE(again.Cut());
}

// A FIFO in the hive's place is no hive, and reading it must not wait for a writer.
TEST(RegistryHiveTest, AFifoIsNoHiveAndIsNotWaitedFor) {
    TTempDir dir;
    const fs::path hive = dir / "system.reg";
    ASSERT_EQ(::mkfifo(hive.c_str(), 0644), 0);
    // The read runs on its own thread so that the test can stop waiting for it. The future of
    // std::async blocks in its destructor until the task ends, so a stuck read has to be released
    // before returning.
    auto pending = std::async(std::launch::async,
                              [&] { return ReadHiveKey(PathOf(hive), {u"software"}).has_value(); });
    if (pending.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read waits on the FIFO";
        // A writer releases the waiting open.
        const int writer = ::open(hive.c_str(), O_WRONLY);
        pending.wait();
        ::close(writer);
        return;
    }
    EXPECT_FALSE(pending.get());
}

} // namespace
