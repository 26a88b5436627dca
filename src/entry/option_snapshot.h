// The module's options of sub-system "ST", and the two of other sub-systems it heeds, as typed
// values, read at once: every read of them goes through here. A row the account lacks gives the value a new account has (db/option_registry.h),
// so that a missing row never stops an operation. A flag is off only for the exact text "0" (7211
// for "0" or "false" in any case, blanks aside); a choice is on only for the text that names it.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace entry {

struct OptionSnapshot {
    bool safeStock = false;               // 7201 the balance deducts safety stock
    bool totalByItem = true;              // 7205 requisitions sum equal items
    std::string purchaseType;             // 7207 default purchase type code
    std::string summaryDepartment;        // 7209 department of requisitions from subtotal rows
    bool overPlan = false;                // 7211 documents may exceed the plan ("0"/"FALSE" hold them)
    std::string linesPerRequisition;      // 7217 as stored; the generation refuses all but a whole number
    bool askExecutingDepartment = false;  // 7218
    bool askPurchaseType = false;         // 7219
    bool openSupply = false;              // 7233
    bool autoApprove = false;             // 7234
    bool mustFromPlan = false;            // 7235
    bool costQuota = false;               // 7236
    std::string demandDepartmentField;    // 7237 requisition line item of the demand departments
    bool costControlAtVerify = true;      // 7238 "0" checks quotas at save, any other text at verify
    bool askBusinessType = false;         // 7240
    bool departmentRights = false;        // 7241; a missing row counts as on
    bool showAvailable = false;           // 7244
    bool outbound = false;                // 7245 plans lead to outbound documents, not requisitions
    bool outboundLimit = false;           // 7246
    bool byWarehouse = false;             // 7247
    bool outboundOnHand = false;          // 7248
    bool refuseOverdue = false;           // 7249 only "1" refuses requisitions for overdue lines
    bool openOnLast = false;              // VouchViewMode "Last" opens the plan window on the last plan
    std::string receiptTiming = "TRUE";   // 246 as stored; read by suite::ReceiptTimingOf only
    bool workPlanLink = false;            // "EQ" 603 not empty: plans are made from work plans
    bool managedPurchase = false;         // "PU" 8505 "true" (any case): managed purchasing is on
};

// The snapshot's flags by option id: the snapshot reads each of them so, and the options dialog
// shows and loads a check box for each one the registry places there. A new flag is its field
// above and its row here.
struct SnapshotFlag {
    const char* id;
    bool OptionSnapshot::*field;
};
const std::vector<SnapshotFlag>& SnapshotFlags();

// The flag of option `id` in `s`; nullptr when the snapshot has no flag for it.
const bool* FlagIn(const OptionSnapshot& s, const std::string& id);

// One query on `conn`; throws suite::Error only when the account cannot be read.
OptionSnapshot ReadOptionSnapshot(suite::Connection& conn);

struct Session;
// The same on the module's shared connection, opened when closed.
OptionSnapshot ReadOptions(Session& session);

}  // namespace entry
