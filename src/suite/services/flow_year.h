// The year a voucher's approval flow runs under: the year it was submitted in. A voucher in a flow
// runs to its end under that flow and its tasks, whatever the date it is approved on; a voucher in
// no flow enters one under the session's year.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

// An SQL expression of four parameters (account, voucher id, voucher type, the session's year):
// the year of the voucher's running flow, else the session's year.
inline constexpr const char* kFlowYearOfVoucher =
    "coalesce((select max(f.cYear) from q9workflow.WF_ActiveFlow f where f.cAcc_Id=? and trim(f.voucherid)=?"
    " and trim(f.VoucherType)=?), ?)";

// The same, read.
std::string FlowYear(Connection& conn, const std::string& accountId, const std::string& voucherId,
                     const std::string& voucherType, const std::string& sessionYear);

}  // namespace suite
