// Memory of grid rows. A large list makes tens of thousands of rows at once and frees them
// together; taken one by one from the heap, each 4 KB page of them is a fault of its own, dear on
// a virtual machine. Rows read from a statement are cut from blocks of 2 MB instead, each asked to
// be one huge page where the system gives them, and a block goes back to the system when its last
// row is freed. Every thread cuts from a block of its own; any thread may free. Rows made one at a
// time come from the heap: one of them kept would hold a whole block that a large list has left.
#pragma once

#include <cstddef>

namespace suite {

// While one lives, the rows its thread makes are cut from blocks.
class RowsFromBlocks {
public:
    RowsFromBlocks();
    ~RowsFromBlocks();
    RowsFromBlocks(const RowsFromBlocks&) = delete;
    RowsFromBlocks& operator=(const RowsFromBlocks&) = delete;
};

// While one lives, the rows its thread makes come from the heap even where blocks are asked for:
// where the thread has just freed as much on the heap as its rows take.
class RowsFromHeap {
public:
    RowsFromHeap();
    ~RowsFromHeap();
    RowsFromHeap(const RowsFromHeap&) = delete;
    RowsFromHeap& operator=(const RowsFromHeap&) = delete;
};

void* TakeRowMemory(std::size_t bytes);
void GiveRowMemory(void* memory, std::size_t bytes) noexcept;
// The blocks taken from the system and not yet given back.
std::size_t RowBlocksHeld();

template <class T>
struct RowAllocator {
    using value_type = T;
    RowAllocator() = default;
    template <class U>
    RowAllocator(const RowAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeRowMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveRowMemory(p, n * sizeof(T)); }
    friend bool operator==(const RowAllocator&, const RowAllocator&) { return true; }
    friend bool operator!=(const RowAllocator&, const RowAllocator&) { return false; }
};

}  // namespace suite
