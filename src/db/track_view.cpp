// The tracking view qv_track: one row per plan line with the quantities the documents made from it
// have reached. Material requisitions and outbound lines name the plan line itself (cdefine29,
// cdefine30) and count whole. A requisition line may stand for several plan lines (the balance by
// item), so its own quantity and those of its contracts, orders, arrivals and receipts are shared
// out among them by the place rule (track_figures.h): in plan-line order, each line takes up to its
// share, the last line with a share takes the rest. The shares of one requisition line thus add up
// to it exactly, and only the last of them can show more than its share (when more was ordered or
// received than requisitioned). A line's share is what the balance gave it (qv_pushare); a line
// balanced before shares were kept has its approved quantity instead.
//
// This is the file account's statement: each figure read by a correlated subquery, a requisition
// line's on its first plan line only.
#include <string>

#include "db/schema_parts.h"
#include "db/track_figures.h"
#include "db/track_rows.h"
#include "db/track_view_parts.h"

namespace db {
namespace {
using namespace track_detail;

// The order lines of a plan line's (alias x) requisition line, as a set.
std::string OrdersOf(const std::string& x) {
    return std::string("(SELECT o.") + kOrderLines.key + " FROM " + kOrderLines.table + " o WHERE o." +
           kOrderLines.requisitionKey + " = " + x + ".cpautoid)";
}

// `f` for a plan line (alias x) by a correlated subquery: summed, or the requisition line's own
// row read by its key.
std::string Correlated(const TrackFigure& f, const std::string& x) {
    const std::string match = MatchText(f, "d", x, x, OrdersOf(x));
    if (f.reach == Reach::RequisitionLine)
        return ByKeyOrCode(f, x, std::string("(SELECT d.") + f.quantity + " FROM " + f.table + " d WHERE " + match + ")");
    return std::string("(SELECT sum(d.") + f.quantity + ") FROM " + f.table + " d\n         WHERE " + match + ")";
}

// A plan line's (alias q) figures read for each line: contracts also name the requisition's code
// and the item.
std::string EachLinesFigures() {
    std::string sql;
    for (const TrackFigure& f : TrackFigures())
        if (f.reach == Reach::RequisitionOfLine)
            sql += std::string(sql.empty() ? "" : ",\n") + "       " + Correlated(f, "q") + " AS " + f.whole;
    return sql;
}

// A plan line's (alias l) own figures, of the documents that name it.
std::string OwnFigures() {
    std::string sql;
    for (const TrackFigure& f : TrackFigures())
        if (!f.Shared()) sql += std::string(sql.empty() ? "" : ",\n") + "       " + Correlated(f, "l") + " AS " + f.column;
    return sql + "\n";
}

// Whether a plan line (alias p) is alone on its requisition line (ialone; so too a line without
// a requisition, which shares nothing).
constexpr const char* kAlone =
    "CASE WHEN p.cpautoid IS NULL THEN p.cpucode IS NULL ELSE NOT EXISTS (SELECT 1 FROM"
    " qv_MaterialAppVouchs o WHERE o.cpautoid = p.cpautoid AND o.autoid <> p.autoid) END AS ialone";

// A line alone on its requisition line takes all of it (no shares before it, its own last): read
// straight, without the passes below. Its requisition line's figures are read on it.
std::string AloneLines() {
    std::string sql = "SELECT q.autoid, " + IfRequisition("q.ishare") + " AS ishare, " + IfRequisition("0") +
                      " AS ibefore, " + IfRequisition("q.autoid") + " AS ilast,\n";
    for (const TrackFigure& f : TrackFigures())
        if (f.OfRequisitionLine()) sql += "       " + Correlated(f, "q") + " AS " + f.whole + ",\n";
    return sql + EachLinesFigures() + "\nFROM links q WHERE q.ialone";
}

// The lines of the other requisition lines in plan-line order within theirs: the shares before
// each (ibefore) and how many lines come before it (ilinesbefore).
std::string InLineOrder() {
    return "SELECT p.autoid, p.cpautoid, p.cpucode, p.cinvcode, p.ishare,\n"
           "       " + SharesBefore("p", "w") + " AS ibefore, count(*) OVER w AS ilinesbefore\n"
           "FROM links p WHERE NOT p.ialone\n"
           "WINDOW w AS (PARTITION BY " + RequisitionLine("p") + " " + LinesBefore("p") + ")";
}

// Each line (u) with its share, the shares before it and the last line with a share (ilast), and
// its requisition line's figures, read once on its first line and given to the others of the
// window `g` over it: two passes over each requisition line, however many plan lines it has. A
// line without a requisition has none of them.
std::string Places() {
    std::string sql = "SELECT q.autoid, " + IfRequisition("q.ishare") + " AS ishare, " +
                      IfRequisition("q.ibefore") + " AS ibefore,\n       " + IfRequisition(LastWithShare("q", "g")) +
                      " AS ilast,\n";
    for (const TrackFigure& f : TrackFigures())
        if (f.OfRequisitionLine())
            sql += "       max(CASE WHEN q.ilinesbefore = 0 THEN " + Correlated(f, "q") + " END) OVER g AS " +
                   f.whole + ",\n";
    return AloneLines() + "\nUNION ALL\n" + sql + EachLinesFigures() + "\nFROM (" + InLineOrder() +
           ") q\nWINDOW g AS (PARTITION BY " + RequisitionLine("q") + ")";
}

}  // namespace

std::string TrackRows(const std::string& condition) {
    // The names and the line's own figures are read for the kept lines alone, found by their key.
    const bool kept = !condition.empty();
    return KeptLines(condition) + "links AS MATERIALIZED (" + Links(kept, std::string(",\n       ") + kAlone) +
           ")\n" + TrackColumns() + OwnFigures() + "FROM (" + Places() + ") u JOIN (" + PlanLines() +
           ") l ON l.autoid = u.autoid" + (kept ? "\nWHERE u.autoid IN (SELECT k.autoid FROM kept k)" : "");
}

namespace schema_detail {

std::string TrackViewScript() { return "\nCREATE VIEW qv_track AS\n" + TrackRows("") + ";\n"; }

}  // namespace schema_detail
}  // namespace db
