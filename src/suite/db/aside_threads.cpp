#include "suite/db/aside_threads.h"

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

// Never destroyed: its threads wait for tasks while the process ends.
Workers& TheWorkers() {
    static Workers* const workers = new Workers;
    return *workers;
}

}  // namespace

void RunAside(std::function<void()> task, std::function<void()> then) {
    TheWorkers().Run(std::move(task), std::move(then));
}

}  // namespace suite
