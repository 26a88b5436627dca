#include "suite/base/heap_policy.h"

#include <malloc.h>

#include <mutex>

namespace suite {
namespace {

// The most free memory an arena keeps at its top; beyond it the rest goes back.
constexpr int kKeptBytes = 64 << 20;
// Blocks larger than this are mapped of their own, as the C library's own rule raises it to at
// most; fixing the trim threshold stops that rule.
constexpr int kMappedFromBytes = 32 << 20;

}  // namespace

void KeepFreedMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_TRIM_THRESHOLD, kKeptBytes);
        mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
    });
}

}  // namespace suite
