#include "suite/controls/row_blocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_set>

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

// The blocks taken and not given back: a freed row is a block's only where its block is one.
std::mutex blocksMutex;
std::unordered_set<std::uintptr_t> blocks;

bool IsBlock(std::uintptr_t block) {
    const std::lock_guard<std::mutex> lock(blocksMutex);
    return blocks.count(block) != 0;
}

thread_local int fromBlocks = 0;
thread_local int fromHeap = 0;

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
    {
        const std::lock_guard<std::mutex> lock(blocksMutex);
        blocks.insert(aligned);
    }
    return new (block) Block;
}

void Drop(Block* block) noexcept {
    if (block->holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    block->~Block();
    {
        const std::lock_guard<std::mutex> lock(blocksMutex);
        blocks.erase(reinterpret_cast<std::uintptr_t>(block));
    }
    munmap(block, kBlockBytes);
}

std::uintptr_t BlockOf(void* memory) { return reinterpret_cast<std::uintptr_t>(memory) & ~(kBlockBytes - 1); }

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

RowsFromBlocks::RowsFromBlocks() { ++fromBlocks; }
RowsFromBlocks::~RowsFromBlocks() { --fromBlocks; }

RowsFromHeap::RowsFromHeap() { ++fromHeap; }
RowsFromHeap::~RowsFromHeap() { --fromHeap; }

void* TakeRowMemory(std::size_t bytes) {
    if (fromBlocks == 0 || fromHeap > 0 || !FromBlocks(bytes)) return ::operator new(bytes);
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

std::size_t RowBlocksHeld() {
    const std::lock_guard<std::mutex> lock(blocksMutex);
    return blocks.size();
}

void GiveRowMemory(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
    const std::uintptr_t block = BlockOf(memory);
    if (!FromBlocks(bytes) || !IsBlock(block)) return ::operator delete(memory);
    Drop(reinterpret_cast<Block*>(block));
}

}  // namespace suite
