#include "suite/services/audit_history.h"

namespace suite {
namespace {

constexpr const char* kVoucher = " where cAcc_Id = ? and cYear = ? and trim(voucherid) = ? and trim(VoucherType) = ?";

Params VoucherParams(const AuditVoucher& v) { return {v.accountId, v.year, v.voucherId, v.voucherType}; }

}  // namespace

void RecordAuditStep(Connection& conn, const AuditVoucher& voucher, const AuditStep& step) {
    auto last = conn.Scalar(std::string("select coalesce(max(iStep), 0) from q9workflow.WF_AuditHistory") + kVoucher,
                            VoucherParams(voucher));
    const long long next = (last ? last->Int() : 0) + 1;
    conn.Execute(
        "insert into q9workflow.WF_AuditHistory"
        " (cAcc_Id, cYear, voucherid, VoucherType, iStep, cuserid, cusername, caction, dtime)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {voucher.accountId, voucher.year, voucher.voucherId, voucher.voucherType, next, step.userId, step.userName,
         step.action, step.time});
}

// A voucher keeps one history across the years: withdrawn in one year and submitted again in the
// next, its steps of both are read in the order they were taken.
std::vector<AuditStep> ReadAuditSteps(Connection& conn, const AuditVoucher& voucher) {
    Recordset rs = conn.Query(
        "select cuserid, cusername, caction, dtime from q9workflow.WF_AuditHistory"
        " where cAcc_Id = ? and trim(voucherid) = ? and trim(VoucherType) = ? order by cYear, iStep",
        {voucher.accountId, voucher.voucherId, voucher.voucherType});
    std::vector<AuditStep> steps;
    for (; !rs.Eof(); rs.MoveNext())
        steps.push_back({rs.Text("cuserid"), rs.Text("cusername"), rs.Text("caction"), rs.Text("dtime")});
    return steps;
}

}  // namespace suite
