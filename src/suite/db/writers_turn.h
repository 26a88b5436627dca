// The turn of a file account's writers: an exclusive lock on a file beside the account's
// ("<account file>-writers"), held by a connection for the whole of a write transaction. A writer
// that finds it taken waits in the kernel and is woken when it is given back, instead of sleeping
// between tries of the engine's own lock, so the account's write lock never lies idle while
// stations wait for it. The lock belongs to the connection's open file: connections of one process
// exclude one another as processes do, and the lock goes when the connection closes or its process
// ends.
#pragma once

#include <string>

namespace suite {

class WritersTurn {
public:
    WritersTurn() = default;
    ~WritersTurn() { Close(); }
    WritersTurn(const WritersTurn&) = delete;
    WritersTurn& operator=(const WritersTurn&) = delete;

    // Opens the lock file beside `accountFile`, making it when missing. Where no such file can be
    // kept, or the system does not lock so, writers take turns by the engine's lock alone.
    void Open(const std::string& accountFile);
    void Close();

    // Waits at most `timeoutMs` for the turn; false when it did not come in that time. True
    // without waiting where the turn cannot be kept (see Open).
    bool Take(int timeoutMs);
    // Gives the turn back, when held.
    void Give();
    bool Held() const { return held_; }

    static std::string LockFileOf(const std::string& accountFile) { return accountFile + "-writers"; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace suite
