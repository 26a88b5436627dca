// Tracking's statement on a server: the same rows as the file account's (track_view.cpp), built
// from the same figures and place rule (track_figures.h), read set-wise. There every correlated
// figure costs some microseconds a row whatever it reads, while a window pass costs little: each
// line's place is taken by one pass over every line in question, and the requisition lines'
// figures and the lines' own figures are grouped sets joined by key, each limited to the
// requisition lines (or the kept lines) in question.
#include <string>

#include "db/track_figures.h"
#include "db/track_rows.h"
#include "db/track_view_parts.h"

namespace db {
namespace {
using namespace track_detail;

// Each line in question (q) with its share, the shares before it in plan-line order and the last
// line with a share (ilast) of its requisition line.
std::string Places() {
    return "SELECT q.autoid, q.cpautoid, q.cpucode, q.cinvcode, " + IfRequisition("q.ishare") + " AS ishare,\n       " +
           IfRequisition(SharesBefore("q", "(g " + LinesBefore("q") + ")")) + " AS ibefore,\n       " +
           IfRequisition(LastWithShare("q", "g")) + " AS ilast\nFROM links q\nWINDOW g AS (PARTITION BY " +
           RequisitionLine("q") + ")";
}

// The order lines of the requisition lines in question, read once for every figure through them.
std::string Orders() {
    std::string columns = std::string("o.") + kOrderLines.key + ", o." + kOrderLines.requisitionKey;
    for (const TrackFigure& f : TrackFigures())
        if (f.reach == Reach::OrderLines) columns += std::string(", o.") + f.quantity;
    return "orders AS MATERIALIZED (SELECT " + columns + " FROM " + kOrderLines.table + " o WHERE o." +
           kOrderLines.requisitionKey + " IN (SELECT x.cpautoid FROM links x))\n";
}

// `f`, a requisition line's figure, as a set joined to the places (p) by the requisition line's
// key, or for each plan line; and its value on a place.
struct Joined {
    std::string join, value;
};

Joined RequisitionLineFigure(const TrackFigure& f) {
    const std::string name = f.whole;
    const std::string byOrders = std::string(" GROUP BY o.") + kOrderLines.requisitionKey + ") " + name + " ON " +
                                 name + "." + kOrderLines.requisitionKey + " = p.cpautoid\n";
    const std::string sum = std::string("sum(") + (f.reach == Reach::OrderLines ? "o." : "d.") + f.quantity + ") AS " + name;
    switch (f.reach) {
        case Reach::RequisitionLine:
            // The line without the key reads its requisition by code and item.
            return {"LEFT JOIN " + std::string(f.table) + " " + name + " ON " + MatchText(f, name, "p", "p", "") + "\n",
                    ByKeyOrCode(f, "p", name + "." + f.quantity)};
        case Reach::OrderLines:
            return {std::string("LEFT JOIN (SELECT o.") + kOrderLines.requisitionKey + ", " + sum + " FROM orders o" +
                        byOrders,
                    name + "." + name};
        case Reach::ThroughOrders:
            return {std::string("LEFT JOIN (SELECT o.") + kOrderLines.requisitionKey + ", " + sum +
                        " FROM orders o JOIN " + f.table + " d ON " + MatchText(f, "d", "", "", "o." + std::string(kOrderLines.key)) +
                        byOrders,
                    name + "." + name};
        case Reach::RequisitionOfLine:
            // Summed for each line by the same comparison as the line's own.
            return {"LEFT JOIN (SELECT x.autoid, " + sum + " FROM links x JOIN " + f.table + " d\n           ON " +
                        MatchText(f, "d", "x", "x", "") + "\n           GROUP BY x.autoid) " + name + " ON " + name +
                        ".autoid = p.autoid\n",
                    name + "." + name};
        case Reach::PlanLine: break;
    }
    return {};
}

// The places (p) with their requisition lines' figures.
std::string PlacesWithFigures() {
    // The requisition lines' figures first, then those summed for each line, as the file account
    // reads them.
    std::string values, joins;
    for (bool ofRequisitionLine : {true, false})
        for (const TrackFigure& f : TrackFigures()) {
            if (!f.Shared() || f.OfRequisitionLine() != ofRequisitionLine) continue;
            const Joined j = RequisitionLineFigure(f);
            values += ",\n       " + j.value + " AS " + f.whole;
            joins += j.join;
        }
    return "SELECT p.autoid, p.ishare, p.ibefore, p.ilast" + values + "\nFROM (" + Places() + ") p\n" + joins +
           // Read once a line: the server would otherwise repeat each figure at each of its uses in
           // the shares.
           "OFFSET 0";
}

// The kept lines' (l) own figures, of the documents that name the plan line itself: summed for
// each plan line (s, its plan h) by the same comparison as the line's own.
std::string OwnFigures(bool kept) {
    const std::string ofKept = kept ? " WHERE s.autoid IN (SELECT k.autoid FROM kept k)" : std::string();
    std::string sql;
    for (const TrackFigure& f : TrackFigures()) {
        if (f.Shared()) continue;
        const std::string name = f.column;
        bool byPlan = false;
        for (const Match& m : f.match) byPlan = byPlan || m.value == LineValue::PlanCode;
        sql += "LEFT JOIN (SELECT s.autoid, sum(d." + std::string(f.quantity) + ") AS " + name +
               "\n           FROM qv_MaterialAppVouchs s" +
               (byPlan ? " JOIN qv_MaterialAppVouch h ON h.id = s.id" : "") + " JOIN " + f.table + " d\n             ON " +
               MatchText(f, "d", "s", "h", "") + ofKept + "\n           GROUP BY s.autoid) " + name + " ON " + name +
               ".autoid = l.autoid\n";
    }
    return sql;
}

std::string OwnColumns() {
    std::string sql;
    for (const TrackFigure& f : TrackFigures())
        if (!f.Shared()) sql += std::string(sql.empty() ? "       " : ", ") + f.column + "." + f.column;
    return sql;
}

}  // namespace

std::string TrackRowsOnServer(const std::string& condition) {
    const bool kept = !condition.empty();
    return KeptLines(condition) + "links AS MATERIALIZED (" + Links(kept, "") + "),\n" + Orders() + TrackColumns() +
           OwnColumns() + "\nFROM (" + PlacesWithFigures() + ") u\nJOIN (" + PlanLines() + ") l ON l.autoid = u.autoid\n" +
           OwnFigures(kept) + (kept ? "WHERE u.autoid IN (SELECT k.autoid FROM kept k)" : "");
}

}  // namespace db
