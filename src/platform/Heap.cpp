// The heap's replaceable allocator, the same on every system.

#include "Heap.h"

#include <cstdlib>

namespace {
void* SystemAlloc(std::size_t size) {
    return std::malloc(size);
}
void SystemFree(void* block) {
    std::free(block);
}

THeapAllocFn AllocFn = SystemAlloc;
THeapFreeFn FreeFn = SystemFree;
} // namespace

void* HeapAlloc(std::size_t size) {
    return AllocFn(size);
}

void HeapFree(void* block) {
    if (block != nullptr)
        FreeFn(block);
}

void SetHeapFunctions(THeapAllocFn alloc, THeapFreeFn free) {
    AllocFn = alloc != nullptr ? alloc : SystemAlloc;
    FreeFn = free != nullptr ? free : SystemFree;
}
