#include "support/held_keys.h"

namespace testsupport {

HeldKeys::HeldKeys(const std::string& connectionText, std::vector<std::string> keys, Statements writes) {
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
    released_ = true;
    release_.set_value();
    done_.get();
}

}  // namespace testsupport
