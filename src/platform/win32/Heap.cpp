// The heap on Windows: the process heap.

#include "SystemHeap.h"

#include <windows.h>

void* SystemHeapAlloc(std::size_t size) {
    return ::HeapAlloc(::GetProcessHeap(), 0, size);
}

void SystemHeapFree(void* block) {
    ::HeapFree(::GetProcessHeap(), 0, block);
}
