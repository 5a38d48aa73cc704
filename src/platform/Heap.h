#pragma once
// The run-time heap as the editor uses it: the C library's malloc and free, behind a replaceable
// allocator so that tests can make a request fail.

#include <cstddef>

using THeapAllocFn = void* (*)(std::size_t size);
using THeapFreeFn = void (*)(void* block);

void* HeapAlloc(std::size_t size);
// Releasing null does nothing.
void HeapFree(void* block);

// Installs another allocator pair; null arguments put the C library's back.
void SetHeapFunctions(THeapAllocFn alloc, THeapFreeFn free);
