// The heap's replaceable allocator, the same on every system.

#include "Heap.h"

#include "SystemHeap.h"

namespace {
THeapAllocFn AllocFn = SystemHeapAlloc;
THeapFreeFn FreeFn = SystemHeapFree;
} // namespace

void* HeapAlloc(std::size_t size) {
    return AllocFn(size);
}

void HeapFree(void* block) {
    if (block != nullptr)
        FreeFn(block);
}

void SetHeapFunctions(THeapAllocFn alloc, THeapFreeFn free) {
    AllocFn = alloc != nullptr ? alloc : SystemHeapAlloc;
    FreeFn = free != nullptr ? free : SystemHeapFree;
}
