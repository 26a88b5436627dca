/*
 * Runs the shared year expression as a query, binding its four parameters in placeholder order; a
 * missing or null result falls back to the session's year.
 */
#include "suite/services/flow_year.h"

namespace suite {

std::string FlowYear(Connection& conn, const std::string& accountId, const std::string& voucherId,
                     const std::string& voucherType, const std::string& sessionYear) {
    auto year = conn.Scalar(std::string("select ") + kFlowYearOfVoucher,
                            {accountId, voucherId, voucherType, sessionYear});
    return year && !year->IsNull() ? year->Text() : sessionYear;
}

}  // namespace suite
