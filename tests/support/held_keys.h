// Another station's write transaction, held open while a test runs its own side: it locks the
// given keys (on a file account: the account, as every writer there does), runs its statements
// and holds on until released, then commits.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "suite/db/database.h"

namespace testsupport {

using Statements = std::vector<std::pair<std::string, suite::Params>>;

class HeldKeys {
public:
    HeldKeys(const std::string& connectionText, std::vector<std::string> keys, Statements writes = {});
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    // Commits; a failure of the other side is thrown here.
    void Release();
    // Returns once a session of the account waits for a lock, or `ended` says the waiting side
    // ended, or a long while has passed; on a file account, whose waits cannot be seen, at once.
    void AwaitAWaiter(const std::function<bool()>& ended) const;

private:
    std::string connectionText_;
    std::promise<void> release_;
    std::future<void> done_;
    bool released_ = false;
};

// Whether `work` is still running after a moment: it waits for a lock `held` holds. A busy machine
// may take a while to bring it to the lock, so on a server it is first seen waiting there.
template <typename T>
bool StillWaiting(std::future<T>& work, const HeldKeys& held) {
    held.AwaitAWaiter([&] { return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return work.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout;
}

// Whether `work` ends within a moment that no lock wait fits in.
template <typename T>
bool EndsSoon(std::future<T>& work) {
    return work.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

}  // namespace testsupport
