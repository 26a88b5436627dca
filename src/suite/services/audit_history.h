// The steps a voucher took in its approval flow: submitted, agreed, returned … by whom and when.
// The audit service and the engine write them inside the transaction of the step; the
// examine-and-approve component reads them.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace suite {

struct AuditStep {
    std::string userId, userName, action, time;
};

struct AuditVoucher {
    std::string accountId, year, voucherId, voucherType;
};

void RecordAuditStep(Connection& conn, const AuditVoucher& voucher, const AuditStep& step);
// In the order they were taken.
std::vector<AuditStep> ReadAuditSteps(Connection& conn, const AuditVoucher& voucher);

}  // namespace suite
