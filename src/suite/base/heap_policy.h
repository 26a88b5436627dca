// How the process's heap gives memory back to the system.
#pragma once

namespace suite {

// From the first call on, memory freed on the heap is kept for the next allocations, up to tens
// of megabytes an arena, instead of going back to the system at once. A large step (the balance:
// page caches, then a list of tens of thousands of rows) frees and takes tens of megabytes again;
// each page taken afresh from the system is a fault of its own, and on a virtual machine a fault
// costs as much as reading several pages. Large blocks come from the heap too, so that they are
// kept as well.
void KeepFreedMemory();

}  // namespace suite
