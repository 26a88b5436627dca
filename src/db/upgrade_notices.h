// What an upgrade changed that a person must be told (codes renumbered, texts turned into
// numbers) is kept in the account, written in the upgrade's own transaction, and shown at every
// opening until a station has shown it: an opening stopped after the upgrade's commit and before
// it told anything leaves the notice to the next one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "suite/db/database.h"

namespace db {

// The table of kept notices (qv_upgradenotice), unless the account has it.
void CreateUpgradeNoticeTable(suite::Connection& conn);

// Inside the upgrade's transaction: the sentences, each a notice of the upgrade to `version`.
void KeepUpgradeNotices(suite::Connection& conn, int version, const std::vector<std::string>& sentences);

// The kept notices no station has shown yet, oldest first; each is marked shown once `show` has
// returned for it, so a notice whose showing was cut off is shown again.
void ShowKeptUpgradeNotices(suite::Connection& conn, const std::function<void(const std::string&)>& show);

}  // namespace db
