// The purchase order as the purchasing window shows it: its lines with the requisition each came
// from and what receipts have brought in against it, and the open order lines a receipt line can
// take through its reference.
#include "suite/db/purchase_orders.h"

#include "suite/db/xml_document.h"

namespace suite {
namespace {

// What receipts brought in per order line, verified or not: a saved receipt has claimed it.
constexpr const char* kReceived =
    "select s.iposid, sum(coalesce(s.iquantity,0)) as received from rdrecords s"
    " join rdrecord d on d.id = s.id where d.cvouchtype = '01' and s.iposid is not null group by s.iposid";

}  // namespace

std::string OpenOrderLinesSource() {
    return std::string(
               "(select t.id, t.poid, (select count(*) from zpurpotail o where o.poid = t.poid and o.id <= t.id) as irowno,"
               " h.cpoid, h.dpodate, t.cinvcode, i.cinvname, i.cinvstd, u.ccomunitname, t.iquantity,"
               " coalesce(r.received,0) as ireceived, t.iquantity - coalesce(r.received,0) as iremain"
               " from zpurpotail t join zpurpoheader h on h.poid = t.poid"
               " left join inventory i on i.cinvcode = t.cinvcode"
               " left join computationunit u on u.ccomunitcode = i.ccomunitcode left join (") +
           kReceived + ") r on r.iposid = t.id where t.iquantity > coalesce(r.received,0)) orderlines";
}

bool LoadPurchaseOrder(Connection& conn, long long poid, pugi::xml_document& head, pugi::xml_document& body) {
    Recordset h = conn.Query(
        "select poid as id, cpoid as ccode, dpodate as ddate, null as vt_id, null as chandler, null as dveridate"
        " from zpurpoheader where poid = ?",
        {poid});
    if (h.IsEmpty()) return false;
    // The left joins keep a line that has no requisition or no receipt: its cappcode is then NULL
    // and its ireceivedqty 0.
    Recordset b = conn.Query(std::string("select t.id as autoid, t.poid as id, t.cinvcode, t.iquantity,"
                                         " coalesce(r.received,0) as ireceivedqty, a.cCode as cappcode from zpurpotail t"
                                         " left join pu_appvouchs l on l.AutoID = t.iappids"
                                         " left join pu_appvouch a on a.ID = l.ID"
                                         " left join (") +
                                 kReceived + ") r on r.iposid = t.id where t.poid = ? order by t.id",
                             {poid});
    // Cleared only after both queries have succeeded, so a missing order or a failing query leaves
    // the caller's documents as they were.
    head.reset();
    body.reset();
    SaveRecordset(h, head);
    SaveRecordset(b, body);
    return true;
}

std::optional<long long> FindPurchaseOrder(Connection& conn, const std::string& code) {
    // Should two orders share a code, the one with the lowest poid comes first.
    auto id = conn.Scalar("select poid from zpurpoheader where cpoid = ? order by poid", {code});
    if (!id) return std::nullopt;
    return id->Int();
}

std::optional<OrderLine> OrderLineLeft(Connection& conn, long long orderLine, long long receiptId) {
    // Ordered 10, with 4 on other receipts and 3 on this one, leaves 6; the result falls below
    // zero when the others brought in more than was ordered. The parameters follow the
    // placeholders in the text, so receiptId stands before orderLine.
    Recordset rs = conn.Query(
        "select h.cpoid, t.cinvcode, t.iquantity - coalesce((select sum(coalesce(s.iquantity,0)) from rdrecords s"
        " join rdrecord d on d.id = s.id where d.cvouchtype = '01' and s.iposid = t.id and d.id <> ?), 0)"
        " from zpurpotail t left join zpurpoheader h on h.poid = t.poid where t.id = ?",
        {receiptId, orderLine});
    if (rs.Eof()) return std::nullopt;
    return OrderLine{rs.Field(0).Text(), rs.Field(1).Text(), rs.Field(2).DecOrZero()};
}

RequisitionToOrder LeftToOrder(Connection& conn, long long requisitionId) {
    RequisitionToOrder left;
    Recordset lines = conn.Query(
        "select l.AutoID, l.cInvCode, l.fQuantity, o.ordered from pu_appvouchs l"
        " left join (select iappids, sum(iquantity) as ordered from zpurpotail group by iappids) o"
        " on o.iappids = l.AutoID where l.ID = ? order by l.AutoID",
        {requisitionId});
    for (const auto& row : lines.Rows()) {
        // A line of 10 with 4 and 3 on two orders has 7 ordered and keeps 3. Where no order line
        // was made from it, ordered is NULL and counts as zero.
        const Decimal quantity = row[2].DecOrZero() - row[3].DecOrZero();
        if (quantity > Decimal()) left.lines.push_back({row[0].Int(), row[1].Text(), quantity});
    }
    // Names an order once however many of its lines came from this requisition, and also when
    // nothing is left to order.
    Recordset orders = conn.Query(
        "select h.poid, h.cpoid from zpurpoheader h where h.poid in (select t.poid from zpurpotail t"
        " join pu_appvouchs l on l.AutoID = t.iappids where l.ID = ?) order by h.poid",
        {requisitionId});
    for (const auto& row : orders.Rows()) left.orders.push_back(row[1].Text());
    return left;
}

}  // namespace suite
