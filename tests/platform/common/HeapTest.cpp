#include "Heap.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

int Requests = 0;
void* Refuse(std::size_t) {
    ++Requests;
    return nullptr;
}

TEST(Heap, AllocatorIsReplacedAndPutBack) {
    void* block = HeapAlloc(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xA5, 64);
    HeapFree(block);
    HeapFree(nullptr);

    SetHeapFunctions(Refuse, nullptr);
    EXPECT_EQ(HeapAlloc(16), nullptr);
    EXPECT_EQ(Requests, 1);

    SetHeapFunctions(nullptr, nullptr);
    block = HeapAlloc(16);
    EXPECT_NE(block, nullptr);
    HeapFree(block);
    EXPECT_EQ(Requests, 1);
}

} // namespace
