/*
 * Spreads a purchase receipt line's quantity over the plan lines it was bought for, and undoes
 * that on request. Applying writes the occupied quantity, the warehouse detail and a log row for
 * each plan line served; taking back reads only that log, so it needs neither the quantity nor the
 * warehouse mode again. The three tables have to change together, which is why both directions
 * rely on the caller's transaction.
 */
#include "db/procedures_receipt.h"

#include <algorithm>

namespace db {
namespace {

// Occupied quantities are kept exact to six places; 0 is stored as NULL, as everywhere else, and
// so is what taking back would leave below 0 (the line's occupation was lowered by hand meanwhile).
suite::Param Occupied(const suite::Decimal& value) {
    // Rounding comes before the sign test, so a remainder such as 0.0000004 becomes 0 and is
    // stored as NULL.
    suite::Decimal v = value.Round(6);
    if (v.Sign() <= 0) return suite::Null{};
    return v;
}

void Apply(suite::Connection& conn, const std::string& cinvcode, const suite::Decimal& quantity, long long receiptLine,
           const std::string& cwhcode, int whMode) {
    if (quantity.Sign() <= 0) return;
    // A receipt line without an order line, or whose order line names no requisition line,
    // occupies nothing and leaves no log, so taking it back later changes nothing.
    auto requisitionLine = conn.Scalar(
        "select t.iappids from rdrecords r join zpurpotail t on t.id = r.iposid where r.autoid = ?", {receiptLine});
    if (!requisitionLine || requisitionLine->IsNull()) return;

    suite::Recordset lines = conn.Query(
        "select s.autoid, s.pfiquantity, s.foutquantity, s.iusecurrent from qv_MaterialAppVouchs s"
        " join qv_MaterialAppVouch h on h.id = s.id"
        " where s.cpautoid = ? and s.cinvcode = ?"
        " and trim(coalesce(s.cbcloser, '')) = '' and trim(coalesce(h.ccloser, '')) = ''"
        " order by s.autoid",
        {requisitionLine->Int(), cinvcode});
    // With 8 received and two lines lacking 5 and 4, the first takes 5 and the second 3. What is
    // left after the last line is not recorded anywhere.
    suite::Decimal left = quantity;
    for (lines.MoveFirst(); !lines.Eof() && left.Sign() > 0; lines.MoveNext()) {
        long long planLine = lines.Field("autoid").Int();
        suite::Decimal occupied = lines.Field("iusecurrent").DecOrZero();
        // Approved 10, issued 3 and occupied 2 leave 5 lacking; NULL counts as 0.
        suite::Decimal lacking =
            lines.Field("pfiquantity").DecOrZero() - lines.Field("foutquantity").DecOrZero() - occupied;
        if (lacking.Sign() <= 0) continue;
        suite::Decimal take = std::min(lacking, left);
        conn.Execute("update qv_MaterialAppVouchs set iusecurrent = ? where autoid = ?",
                     {Occupied(occupied + take), planLine});
        if (whMode == 1) {
            long long changed = conn.Execute(
                "update qv_materialappvouchs_detail set iquantity = round(coalesce(iquantity, 0) + ?, 6)"
                " where qvautoid = ? and cwhcode = ?",
                {take, planLine, cwhcode});
            // No row was updated, so this is the plan line's first quantity in that warehouse.
            if (changed == 0)
                conn.Execute(
                    "insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity) values (?, ?, ?, ?)",
                    {planLine, cwhcode, cinvcode, take});
        }
        // The mode is logged with the allotment because TakeBack must know whether a detail row
        // was raised as well.
        conn.Execute(
            "insert into qv_receiptoccupy (rdsautoid, qvautoid, cinvcode, cwhcode, iquantity, iwhmode)"
            " values (?, ?, ?, ?, ?, ?)",
            {receiptLine, planLine, cinvcode, cwhcode, take, static_cast<long long>(whMode == 1 ? 1 : 0)});
        left -= take;
    }
}

void TakeBack(suite::Connection& conn, long long receiptLine) {
    suite::Recordset log = conn.Query(
        "select qvautoid, cwhcode, iquantity, iwhmode from qv_receiptoccupy where rdsautoid = ? order by irow",
        {receiptLine});
    for (log.MoveFirst(); !log.Eof(); log.MoveNext()) {
        long long planLine = log.Field("qvautoid").Int();
        suite::Decimal quantity = log.Field("iquantity").DecOrZero();
        // Read afresh for each log row, since a receipt line applied twice can have logged the
        // same plan line twice. A plan line that is no longer found is passed over, and its log
        // row still goes.
        auto occupied = conn.Scalar("select iusecurrent from qv_MaterialAppVouchs where autoid = ?", {planLine});
        if (occupied)
            conn.Execute("update qv_MaterialAppVouchs set iusecurrent = ? where autoid = ?",
                         {Occupied(occupied->DecOrZero() - quantity), planLine});
        if (log.Field("iwhmode").IsNull() || log.Field("iwhmode").Int() != 1) continue;
        const std::string& warehouse = log.Text("cwhcode");
        conn.Execute(
            "update qv_materialappvouchs_detail set iquantity = round(coalesce(iquantity, 0) - ?, 6)"
            " where qvautoid = ? and cwhcode = ?",
            {quantity, planLine, warehouse});
        // A row emptied by the subtraction is removed, while one that also holds other quantity
        // stays: 8 less 5 keeps 3.
        conn.Execute(
            "delete from qv_materialappvouchs_detail where qvautoid = ? and cwhcode = ? and round(iquantity, 6) = 0",
            {planLine, warehouse});
    }
    // Without this a second call would subtract the same quantities again.
    conn.Execute("delete from qv_receiptoccupy where rdsautoid = ?", {receiptLine});
}

}  // namespace

void P_WD_XJ_UpdateMater(suite::Connection& conn, const std::string& cinvcode, int direction,
                         const suite::Decimal& quantity, long long receiptLineId, const std::string& cwhcode,
                         int whMode) {
    if (direction == 1)
        Apply(conn, cinvcode, quantity, receiptLineId, cwhcode, whMode);
    else if (direction == 0)
        TakeBack(conn, receiptLineId);
    else
        throw suite::Error(5, "无效的过程调用或参数: P_WD_XJ_UpdateMater " + std::to_string(direction));
}

}  // namespace db
