#include "suite/controls/row_blocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace suite {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
// Rows smaller than this (a few cells) or larger than a block's part come from the heap.
constexpr std::size_t kLeast = 256;
constexpr std::size_t kMost = kBlockBytes / 8;
constexpr std::size_t kAlign = alignof(std::max_align_t);

// At the start of every block. `holds` counts its rows, and one more while a thread cuts from it.
struct Block {
    std::atomic<std::size_t> holds{1};
};
constexpr std::size_t kFirst = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

std::atomic<std::size_t> held{0};

Block* NewBlock() {
    // Twice the size mapped, so that a block on a 2 MB boundary lies within; the rest goes back.
    void* mapped = mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(kBlockBytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + 2 * kBlockBytes; end > aligned + kBlockBytes)
        munmap(reinterpret_cast<void*>(aligned + kBlockBytes), end - aligned - kBlockBytes);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kBlockBytes, MADV_HUGEPAGE);  // a hint: without it the block is small pages
    held.fetch_add(1, std::memory_order_relaxed);
    return new (block) Block;
}

void Drop(Block* block) noexcept {
    if (block->holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    block->~Block();
    munmap(block, kBlockBytes);
    held.fetch_sub(1, std::memory_order_relaxed);
}

Block* BlockOf(void* memory) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kBlockBytes - 1));
}

// The block the thread cuts from, given up when the thread ends.
struct Cutting {
    Block* block = nullptr;
    std::size_t used = 0;
    ~Cutting() {
        if (block) Drop(block);
    }
};
thread_local Cutting cutting;

bool FromBlocks(std::size_t bytes) { return bytes >= kLeast && bytes <= kMost; }

}  // namespace

void* TakeRowMemory(std::size_t bytes) {
    if (!FromBlocks(bytes)) return ::operator new(bytes);
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (!cutting.block || cutting.used + bytes > kBlockBytes) {
        Block* fresh = NewBlock();
        if (cutting.block) Drop(cutting.block);
        cutting.block = fresh;
        cutting.used = kFirst;
    }
    cutting.block->holds.fetch_add(1, std::memory_order_relaxed);
    void* memory = reinterpret_cast<char*>(cutting.block) + cutting.used;
    cutting.used += bytes;
    return memory;
}

std::size_t RowBlocksHeld() { return held.load(std::memory_order_relaxed); }

void GiveRowMemory(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
    if (!FromBlocks(bytes)) return ::operator delete(memory);
    Drop(BlockOf(memory));
}

}  // namespace suite
