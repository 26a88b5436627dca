// Where the file engine keeps the pages it has read.
#pragma once

namespace suite {

// From the first call on (before the engine's first use), the file engine's cached pages are kept
// in memory the system hands out in large pages, a slot for each page, and a page freed is taken
// again by the next one read. A first search over a large account reads hundreds of pages not yet
// cached; each would otherwise take memory the heap had never used, a fault of the system's for
// every one of them, and on a virtual machine such a fault costs more than reading the page itself.
// The slots are few (8 MB): pages beyond them, and the rest of the engine's memory, come from the
// heap as before. Without large pages the slots still serve, each faulted when first used.
void KeepEnginePagesTogether();

}  // namespace suite
