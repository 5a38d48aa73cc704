#pragma once
// What the heap (Heap.h) takes its blocks from when no test has replaced it: each system's own
// allocator, given by its back end.

#include <cstddef>

void* SystemHeapAlloc(std::size_t size);
void SystemHeapFree(void* block);
