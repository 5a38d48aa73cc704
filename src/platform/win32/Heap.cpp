// The heap on Windows: the process heap, behind the same replaceable allocator as elsewhere.

#include "Heap.h"

#include <windows.h>

namespace {
void* SystemAlloc(std::size_t size) {
    return ::HeapAlloc(::GetProcessHeap(), 0, size);
}
void SystemFree(void* block) {
    ::HeapFree(::GetProcessHeap(), 0, block);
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
