#include "suite/db/page_memory.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace suite {
namespace {

// A cached page with the engine's header for it (4,360 bytes for pages of 4 KiB): the sizes a
// slot takes. Other sizes come from the heap.
constexpr int kSlotFrom = 4097;
constexpr int kSlot = 4608;
// The system's large page: the slots are kept in blocks of one.
constexpr size_t kBlock = size_t{2} << 20;
constexpr size_t kSlotsInBlock = kBlock / kSlot;
// Slots for about 1,800 pages (8 MB, taken only as used): what a person's step reads afresh (a
// list's page, a search) and more. A larger read (the balance's caches, tens of megabytes) takes
// the heap beyond them, whose memory freed goes on to the rows that follow, where slots would
// hold it idle.
constexpr size_t kBlocks = 4;

struct Block {
    size_t used = 0;
    size_t fresh = 0;        // slots from here on never used since the block was last given back
    void* freed = nullptr;  // slots given back, each holding the next
};

struct Slots {
    std::mutex lock;
    char* begin = nullptr;
    char* end = nullptr;
    std::vector<Block> blocks;
    size_t lowestWithRoom = 0;
    // One emptied block is kept for the next pages; a second goes back to the system.
    size_t spare = kBlocks;
    sqlite3_mem_methods heap{};
};

// Never destroyed: a connection closed as the process ends (one held by a static, or closed after
// these would be) still gives its pages back here.
Slots& TheSlots() {
    static Slots* const slots = new Slots;
    return *slots;
}

bool Owns(const Slots& s, const void* p) {
    const char* at = static_cast<const char*>(p);
    return at >= s.begin && at < s.end;
}

bool HasRoom(const Block& b) { return b.freed != nullptr || b.fresh < kSlotsInBlock; }

void* TakeSlot(Slots& s) {
    std::lock_guard<std::mutex> hold(s.lock);
    while (s.lowestWithRoom < s.blocks.size() && !HasRoom(s.blocks[s.lowestWithRoom])) ++s.lowestWithRoom;
    if (s.lowestWithRoom == s.blocks.size()) return nullptr;
    const size_t index = s.lowestWithRoom;
    Block& b = s.blocks[index];
    void* slot = b.freed;
    if (slot) {
        b.freed = *static_cast<void**>(slot);
    } else {
        slot = s.begin + index * kBlock + b.fresh++ * kSlot;
    }
    if (b.used++ == 0 && s.spare == index) s.spare = kBlocks;
    return slot;
}

void GiveSlot(Slots& s, void* slot) {
    std::lock_guard<std::mutex> hold(s.lock);
    const size_t index = static_cast<size_t>(static_cast<char*>(slot) - s.begin) / kBlock;
    Block& b = s.blocks[index];
    *static_cast<void**>(slot) = b.freed;
    b.freed = slot;
    if (index < s.lowestWithRoom) s.lowestWithRoom = index;
    if (--b.used > 0) return;
    if (s.spare == kBlocks) {
        s.spare = index;
        return;
    }
    // Emptied: its memory goes back, and its slots are taken afresh.
    madvise(s.begin + index * kBlock, kBlock, MADV_DONTNEED);
    b = Block{};
}

void* Take(int bytes) {
    Slots& s = TheSlots();
    if (bytes >= kSlotFrom && bytes <= kSlot)
        if (void* slot = TakeSlot(s)) return slot;
    return s.heap.xMalloc(bytes);
}

void Give(void* p) {
    Slots& s = TheSlots();
    if (Owns(s, p)) return GiveSlot(s, p);
    s.heap.xFree(p);
}

int SizeOf(void* p) {
    Slots& s = TheSlots();
    return Owns(s, p) ? kSlot : s.heap.xSize(p);
}

void* Resize(void* p, int bytes) {
    Slots& s = TheSlots();
    if (!Owns(s, p)) return s.heap.xRealloc(p, bytes);
    if (bytes <= kSlot) return p;
    void* moved = s.heap.xMalloc(bytes);
    if (moved) {
        std::memcpy(moved, p, kSlot);
        GiveSlot(s, p);
    }
    return moved;
}

}  // namespace

void KeepEnginePagesTogether() {
    static std::once_flag once;
    std::call_once(once, [] {
        Slots& s = TheSlots();
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &s.heap) != SQLITE_OK) return;
        const size_t reserved = kBlocks * kBlock;
        void* area = mmap(nullptr, reserved + kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                          -1, 0);
        if (area == MAP_FAILED) return;
        // Blocks on the large pages' bounds; without large pages the slots serve as they are.
        const auto at = reinterpret_cast<std::uintptr_t>(area);
        char* begin = reinterpret_cast<char*>((at + kBlock - 1) & ~(kBlock - 1));
        madvise(begin, reserved, MADV_HUGEPAGE);
        s.blocks.resize(kBlocks);
        s.begin = begin;
        s.end = begin + reserved;
        sqlite3_mem_methods own = s.heap;
        own.xMalloc = Take;
        own.xFree = Give;
        own.xRealloc = Resize;
        own.xSize = SizeOf;
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &own) == SQLITE_OK) return;
        // The engine was started before: it keeps its own memory.
        s.begin = s.end = nullptr;
        munmap(area, reserved + kBlock);
    });
}

}  // namespace suite
