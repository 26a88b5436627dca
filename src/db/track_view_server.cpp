// Tracking's statement on a server: the same rows as the file account's (track_view.cpp), read
// set-wise. There every correlated figure costs some microseconds a row whatever it reads, while a
// window pass costs little: each line's place is taken by one pass over every line in question,
// and the requisition lines' figures and the lines' own figures are grouped sets joined by key,
// each limited to the requisition lines (or the kept lines) in question.
#include <string>

#include "db/track_rows.h"
#include "db/track_view_parts.h"

namespace db {
namespace {
using namespace track_detail;

// Each line in question (q) with its share, the shares before it in plan-line order and the last
// line with a share (ilast; without any, the last) of its requisition line.
std::string Places() {
    return "SELECT q.autoid, q.cpautoid, q.cpucode, q.cinvcode, " + IfRequisition("q.ishare") + " AS ishare,\n       " +
           IfRequisition("coalesce(sum(q.ishare) OVER (g ORDER BY q.autoid"
                         " ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)") +
           " AS ibefore,\n       " +
           IfRequisition("coalesce(max(CASE WHEN q.ishare > 0 THEN q.autoid END) OVER g, max(q.autoid) OVER g)") +
           " AS ilast\nFROM links q\nWINDOW g AS (PARTITION BY " + RequisitionLine("q") + ")";
}

// The order lines of the requisition lines in question, read once for the three figures below.
constexpr const char* kOrders =
    "orders AS MATERIALIZED (SELECT o.id, o.iappids, o.iquantity FROM zpurpotail o"
    " WHERE o.iappids IN (SELECT x.cpautoid FROM links x))\n";

// A requisition line's sum of `figure` over its order lines (o) and `from` joined to them.
std::string ThroughOrders(const std::string& figure, const std::string& from, const std::string& name) {
    return "LEFT JOIN (SELECT o.iappids, sum(" + figure + ") AS " + name + " FROM orders o" + from +
           " GROUP BY o.iappids) " + name + " ON " + name + ".iappids = p.cpautoid\n";
}

// The places (p) with their requisition lines' figures. A line without the key (balanced before
// keys were kept) reads its requisition by code and item; its requisition line has no orders.
std::string PlacesWithFigures() {
    return "SELECT p.autoid, p.ishare, p.ibefore, p.ilast,\n"
           "       CASE WHEN p.cpautoid IS NOT NULL THEN b.fQuantity WHEN p.cpucode IS NOT NULL\n"
           "            THEN (SELECT sum(a2.fQuantity) FROM pu_appvouch a JOIN pu_appvouchs a2 ON a2.ID = a.ID\n"
           "                  WHERE a.cCode = p.cpucode AND a2.cInvCode = p.cinvcode) END AS ipuline,\n"
           "       ipoline.ipoline, fvalidline.fvalidline, iinline.iinline, dblline.dblline\n"
           "FROM (" + Places() + ") p\n"
           "LEFT JOIN pu_appvouchs b ON b.AutoID = p.cpautoid\n" +
           ThroughOrders("o.iquantity", "", "ipoline") +
           ThroughOrders("r.fvalidquantity", " JOIN pu_ArrBody r ON r.iposid = o.id", "fvalidline") +
           ThroughOrders("k.iquantity", " JOIN zpurRkdList k ON k.iposid = o.id", "iinline") +
           // Contracts also name the requisition's code and the item: summed for each line by the same
           // comparison as the line's own.
           "LEFT JOIN (SELECT x.autoid, sum(c.dblquantity) AS dblline FROM links x JOIN CM_Contract_Item_B c\n"
           "           ON c.cappcode = x.cpucode AND c.iappids = x.cpautoid AND c.strInvoiceID = x.cinvcode\n"
           "           GROUP BY x.autoid) dblline ON dblline.autoid = p.autoid\n"
           // Read once a line: the server would otherwise repeat each figure at each of its uses in
           // the shares.
           "OFFSET 0";
}

// The kept lines' (l) own figures of material requisitions and outbound lines, which name the
// plan line itself: summed for each plan line (s, its plan h) by the same comparison as the line's own.
std::string OwnFigures(bool kept) {
    const std::string ofKept = kept ? " WHERE s.autoid IN (SELECT k.autoid FROM kept k)" : std::string();
    return "LEFT JOIN (SELECT s.autoid, sum(m.iquantity) AS iappquantity\n"
           "           FROM qv_MaterialAppVouchs s JOIN qv_MaterialAppVouch h ON h.id = s.id JOIN kcmaterialapplist m\n"
           "             ON m.cdefine29 = h.ccode AND m.cdefine30 = CAST(s.autoid AS VARCHAR(20)) AND m.cinvcode = s.cinvcode" +
           ofKept + "\n           GROUP BY s.autoid) ma ON ma.autoid = l.autoid\n"
           "LEFT JOIN (SELECT s.autoid, sum(m.iquantity) AS ioutquantity\n"
           "           FROM qv_MaterialAppVouchs s JOIN RecordOutsQ m\n"
           "             ON m.cdefine30 = CAST(s.autoid AS VARCHAR(20)) AND m.cinvcode = s.cinvcode" +
           ofKept + "\n           GROUP BY s.autoid) mo ON mo.autoid = l.autoid\n";
}

}  // namespace

std::string TrackRowsOnServer(const std::string& condition) {
    const bool kept = !condition.empty();
    return KeptLines(condition) + "links AS MATERIALIZED (" + Links(kept, "") + "),\n" + kOrders + TrackColumns() +
           "       ma.iappquantity, mo.ioutquantity\nFROM (" + PlacesWithFigures() + ") u\nJOIN (" + PlanLines() +
           ") l ON l.autoid = u.autoid\n" + OwnFigures(kept) +
           (kept ? "WHERE u.autoid IN (SELECT k.autoid FROM kept k)" : "");
}

}  // namespace db
