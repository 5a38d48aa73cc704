#include "Heap.h"

#include <cstdlib>

namespace {
THeapAllocFn AllocFn = std::malloc;
THeapFreeFn FreeFn = std::free;
} // namespace

void* HeapAlloc(std::size_t size) {
    return AllocFn(size);
}

void HeapFree(void* block) {
    if (block != nullptr)
        FreeFn(block);
}

void SetHeapFunctions(THeapAllocFn alloc, THeapFreeFn free) {
    AllocFn = alloc != nullptr ? alloc : std::malloc;
    FreeFn = free != nullptr ? free : std::free;
}
