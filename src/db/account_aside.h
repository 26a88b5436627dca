// The copy of a file account set aside before its upgrade. It is written under a temporary name
// and takes its own name only once every file of it is on disk, so a copy cut short (the process
// killed, the disk full) never stands under the name a person restores from. Openings of one
// account upgrade one at a time: each waits for the lock beside the account, and the kernel frees
// it when its holder ends, however it ends.
#pragma once

#include <functional>
#include <string>

#include "suite/db/database.h"

namespace db {

// The exclusive lock of the upgrades of the file account behind `conn`, held while it lives.
// Throws suite::Error when the lock file cannot be made or locked.
class UpgradeLock {
public:
    explicit UpgradeLock(const suite::ConnectionText& parts);
    ~UpgradeLock();
    UpgradeLock(const UpgradeLock&) = delete;
    UpgradeLock& operator=(const UpgradeLock&) = delete;

private:
    int fd_ = -1;
};

// Under the lock: removes what an interrupted copy left beside the account (a temporary copy, or
// a copy under a final name that misses a file or holds the journal of an unfinished write), then
// copies the account's files into a new folder "before-upgrade-from-version-N" (N the account's
// version; "-2", "-3" … after it when whole copies hold the name already). Returns that folder.
std::string CopyFilesAside(suite::Connection& conn, int from);

// For tests that stop an opening part-way: called with the count of files written under the
// temporary name, from 0 (the folder made) to all of them (written and flushed, before the rename).
void SetCopyAsideHook(std::function<void(int filesWritten)> hook);

}  // namespace db
