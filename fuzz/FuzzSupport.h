#pragma once
// What the fuzz targets share: a scratch folder, the offscreen application, and a check that
// stops the run with a message libFuzzer records as a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// A save's bytes, and its little-endian fields read and written at their offsets, for the
// targets' own models of what a command writes.
using TBytes = std::vector<std::uint8_t>;

inline int I16(const TBytes& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}
inline std::int32_t I32(const TBytes& b, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                                     std::uint32_t{b[at + 2]} << 16 |
                                     std::uint32_t{b[at + 3]} << 24);
}
inline void Put16(TBytes& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(TBytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
