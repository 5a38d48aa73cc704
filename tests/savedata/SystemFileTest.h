#pragma once
// What the save-file tests share across their files: the refused-open cases, and a few plain
// descriptor calls that each system makes its own way (SaveFile<system>Test.cpp).

#include "SaveFile.h"
#include "TestFiles.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Opens with TSaveFile::OpenExisting; an open that waits fails the test instead of hanging it.
savedata::TSaveFile OpenWithin(const std::string& path);

// Frees an open that waits on `path` where the system can make one wait; a descriptor to close
// afterwards, or -1.
int ReleaseWaitingOpen(const std::string& path);
std::int64_t PositionOf(int fd);
// Reads at the descriptor's own position, as a program that did no positioning would.
std::int64_t ReadHere(int fd, void* buffer, std::size_t size);
int OpenForReading(const std::string& path);
void CloseDescriptor(int fd);
bool IsOpenDescriptor(int fd);

struct TRefusedCase {
    const char* Name;
    // Prepares the path to open inside the folder.
    std::string (*Make)(const TTempDir& dir);
};
void PrintTo(const TRefusedCase& c, std::ostream* os);
std::string RefusedCaseName(const testing::TestParamInfo<TRefusedCase>& info);

// Each system instantiates it with the cases only it has.
class OpenExistingRefuses : public testing::TestWithParam<TRefusedCase> {};
