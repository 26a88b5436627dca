#include "suite/db/aside_threads.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace suite {
namespace {

struct Worker {
    std::function<void()> task, then;  // given and not yet started
    bool busy = false;
    std::condition_variable given;
};

class Workers {
public:
    void Run(std::function<void()> task, std::function<void()> then) {
        std::lock_guard<std::mutex> hold(lock_);
        Worker* idle = nullptr;
        for (const auto& worker : workers_)
            if (!worker->busy) {
                idle = worker.get();
                break;
            }
        const bool fresh = idle == nullptr;
        if (fresh) {
            workers_.push_back(std::make_unique<Worker>());
            idle = workers_.back().get();
        }
        idle->busy = true;
        idle->task = std::move(task);
        idle->then = std::move(then);
        if (fresh)
            std::thread([this, idle] { Serve(*idle); }).detach();
        else
            idle->given.notify_one();
    }

private:
    [[noreturn]] void Serve(Worker& worker) {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            worker.given.wait(hold, [&] { return static_cast<bool>(worker.task); });
            std::function<void()> task = std::move(worker.task), then = std::move(worker.then);
            worker.task = nullptr;
            worker.then = nullptr;
            hold.unlock();
            task();
            task = nullptr;  // its captures go while the thread is still busy
            hold.lock();
            worker.busy = false;
            if (!then) continue;
            hold.unlock();
            then();
            then = nullptr;
            hold.lock();
        }
    }

    std::mutex lock_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

// The process's workers, never destroyed: their threads wait for tasks while the process ends.
struct Owned {
    pid_t process;
    Workers workers;
};

Workers& TheWorkers() {
    static std::atomic<Owned*> current{nullptr};
    Owned* owned = current.load(std::memory_order_acquire);
    const pid_t self = getpid();
    if (owned && owned->process == self) return owned->workers;
    // The first read aside, or the first in a process made by fork(), which has none of its
    // parent's threads: workers of its own, the parent's left as they are.
    auto* fresh = new Owned{self, {}};
    if (current.compare_exchange_strong(owned, fresh, std::memory_order_acq_rel)) return fresh->workers;
    delete fresh;
    return owned->workers;
}

}  // namespace

void RunAside(std::function<void()> task, std::function<void()> then) {
    TheWorkers().Run(std::move(task), std::move(then));
}

}  // namespace suite
