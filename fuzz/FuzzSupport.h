#pragma once
// What the fuzz targets share: a scratch folder, the offscreen application, and a check that
// stops the run with a message libFuzzer records as a crash.

#include <cstddef>
#include <string>

// A fresh folder under the system's temporary folder, removed when the run exits normally.
std::string MakeScratchFolder(const char* name);

// An offscreen QApplication built once, with a private runtime folder so Qt stays quiet.
void StartOffscreenApplication();

// Writes `size` bytes as the whole content of `path`; aborts when that fails.
void WriteWholeFile(const std::string& path, const void* data, std::size_t size);

[[noreturn]] void FuzzFailure(const char* file, int line, const char* what);

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzFailure(__FILE__, __LINE__, #condition);                                           \
    } while (false)
