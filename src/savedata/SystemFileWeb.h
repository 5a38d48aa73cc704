#pragma once
// The save as the web page holds it. A page has no descriptors and its file calls are
// asynchronous, so a command runs on the bytes the page has just read from the save (staged
// here) and the page writes what the command wrote, at its offset, once the command returns.

#include "SaveFile.h"

#include <cstdint>
#include <vector>

namespace savedata::web {

struct TStagedFile {
    bool Present = false;
    std::vector<std::uint8_t> Bytes;
    // The writes made since the file was staged, in order.
    std::vector<TRegion> Writes;
};

TStagedFile& Staged();

} // namespace savedata::web
