/*
 * Runs a second transaction on its own thread and connection, and steers it with two promises. One
 * tells the constructor that the locks are taken and the statements have run; the other tells the
 * thread to commit. The constructor therefore returns only while the keys are really held.
 */
#include "support/held_keys.h"

#include <thread>

namespace testsupport {

HeldKeys::HeldKeys(const std::string& connectionText, std::vector<std::string> keys, Statements writes)
    : connectionText_(connectionText) {
    std::promise<void> held;
    auto locked = held.get_future();
    auto released = release_.get_future();
    done_ = std::async(std::launch::async, [connectionText, keys = std::move(keys), writes = std::move(writes),
                                            held = std::move(held), released = std::move(released)]() mutable {
        try {
            auto other = suite::OpenConnection(connectionText);
            other->BeginTrans(suite::TransactionLocks::Keys);
            other->LockKeys(keys);
            for (const auto& [sql, params] : writes) other->Execute(sql, params);
            held.set_value();
            released.wait();
            other->CommitTrans();
        } catch (...) {
            try {
                held.set_exception(std::current_exception());
            } catch (const std::future_error&) {
                throw;  // held already: the commit failed, Release says so
            }
        }
    });
    // Waits for the other side to hold its locks. If it failed before that, its exception is
    // thrown here.
    locked.get();
}

HeldKeys::~HeldKeys() {
    if (released_) return;
    try {
        Release();
    } catch (...) {
        // A test that did not release has failed already.
    }
}

void HeldKeys::Release() {
    if (released_) return;
    // Set before the steps that can throw, so a later call or the destructor does not fulfil the
    // promise twice.
    released_ = true;
    release_.set_value();
    done_.get();
}

void HeldKeys::AwaitAWaiter(const std::function<bool()>& ended) const {
    // A connection of its own is needed, as the other one is in use on the holding thread.
    auto looking = suite::OpenConnection(connectionText_);
    if (looking->GetDialect() != suite::Dialect::Server) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended() && std::chrono::steady_clock::now() < giveUp) {
        // Counts lock waits of any session in this database, not just the one under test.
        auto waiting = looking->Scalar(
            "select count(*) from pg_stat_activity where datname = current_database() and wait_event_type = 'Lock'");
        if (waiting && waiting->Int() > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace testsupport
