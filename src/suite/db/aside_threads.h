// The threads that reads aside run on.
#pragma once

#include <functional>

namespace suite {

// Runs `task` on a thread kept for reads aside: the first such thread that is idle, else a new one,
// so that a task never waits for another. Then `then` runs there, once the thread is idle again:
// where `then` hands the task's result over, a task started after the result is in runs on the same
// thread. Neither may throw. The threads are kept for the process's life.
//
// Each thread allocates from a heap of its own, which keeps what it frees for its next task
// (KeepFreedMemory). Threads made afresh for every read took whichever heap a thread had last let go
// of, so a read that needs little took over a heap that a large read had grown, and from one run of
// a large step to the next every heap grew to what the largest read needed. Kept and taken in order,
// the same read of a step runs on the same thread each time, in the heap sized for it.
void RunAside(std::function<void()> task, std::function<void()> then);

}  // namespace suite
