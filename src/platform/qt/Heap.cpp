// The heap on Linux: the C library's.

#include "SystemHeap.h"

#include <cstdlib>

void* SystemHeapAlloc(std::size_t size) {
    return std::malloc(size);
}

void SystemHeapFree(void* block) {
    std::free(block);
}
