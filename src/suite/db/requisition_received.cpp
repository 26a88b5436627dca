#include "suite/db/requisition_received.h"

#include "suite/db/receipt_timing.h"
#include "suite/db/table_lock_key.h"

namespace suite {
namespace {

// The update of the received quantity of the requisition lines `which` selects.
std::string RecountStatement(Connection& conn, const std::string& which) {
    const std::string counted =
        ReadReceiptTiming(conn) == ReceiptTiming::AtSave ? "" : " and coalesce(d.chandler, '') <> ''";
    return "update pu_appvouchs set iReceivedQTY = (select round(coalesce(sum(s.iquantity), 0), 6)"
           " from zpurpotail t join rdrecords s on s.iposid = t.id join rdrecord d on d.id = s.id"
           " where t.iappids = pu_appvouchs.AutoID and d.cvouchtype = '01'" + counted + ") where " + which;
}

}  // namespace

std::vector<long long> ReceivedRequisitionLines(Connection& conn, long long receiptId) {
    std::vector<long long> lines;
    Recordset rs = conn.Query(
        "select distinct t.iappids from rdrecords s join zpurpotail t on t.id = s.iposid"
        " where s.id = ? and t.iappids is not null",
        {receiptId});
    for (const auto& row : rs.Rows()) lines.push_back(row[0].Int());
    return lines;
}

void RecountReceived(Connection& conn, const std::vector<long long>& requisitionLines) {
    if (requisitionLines.empty()) return;
    // Two receipts of one requisition line saved at once each count the other's once it is in.
    conn.LockKeys({TableLockKey("pu_appvouchs")});
    const std::string statement = RecountStatement(conn, "AutoID = ?");
    for (long long line : requisitionLines) conn.Execute(statement, {line});
}

void RecountAllReceived(Connection& conn) {
    conn.Execute(RecountStatement(conn, "AutoID in (select iappids from zpurpotail where iappids is not null)"));
}

}  // namespace suite
