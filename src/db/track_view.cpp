// The tracking view qv_track: one row per plan line with the quantities the documents made from it
// have reached. Material requisitions and outbound lines name the plan line itself (cdefine29,
// cdefine30) and count whole. A requisition line may stand for several plan lines (the balance by
// item), so its own quantity and those of its contracts, orders, arrivals and receipts are shared
// out among them: in plan-line order, each line takes up to its share, the last line with a share
// takes the rest. The shares of one requisition line thus add up to it exactly, and only the last
// of them can show more than its share (when more was ordered or received than requisitioned).
// A line's share is what the balance gave it (qv_pushare); a line balanced before shares were
// kept has its approved quantity instead.
#include <string>
#include <utility>

#include "db/schema_parts.h"
#include "db/track_rows.h"
#include "db/track_view_parts.h"

namespace db {
namespace track_detail {

// The requisition's code of a plan line of the plan list's view (alias l), NULL for the
// no-purchase mark (which that view shows in words). The code is lowered once and compared as
// plain text: on a server each comparison of the case-blind code lowers both sides again, and
// three of them for each line took a tenth of the statement.
constexpr const char* kRequisitionCode =
    "CASE WHEN lower(l.cpcode) IN ('参与平衡不需采购', '') THEN NULL ELSE l.cpcode END AS cpucode";

// The plan lines with their requisition link, from the plan list's view.
std::string PlanLines() {
    return std::string(
               "SELECT l.ccode, l.ddate, l.crdcode, l.crdname, l.cdepcode, l.cdepname, l.cpersoncode, l.cpersonname,\n"
               "       l.cinvcode, l.cinvname, l.cinvstd, l.cinvm_unit, l.dduedate, l.iquantity, l.pfiquantity,"
               " l.autoid,\n       ") +
           kRequisitionCode + ", l.cpautoid\nFROM qv_kcmaterialapplist l";
}

// The same lines with only what places them in their requisition line: the places are taken over
// these narrow rows, and the names are joined to the kept lines alone, at the end. They are read
// from the lines in their stored order, each finding its header by key (CROSS JOIN keeps the
// embedded engine to that order; a server reads it as a plain join): through the plan list's view
// the engine reads the headers first and each one's lines through an index, which costs as much
// again. The requisition's code is the view's, the no-purchase mark in either spelling NULL (the code
// lowered once, as above).
std::string PlanLineLinks() {
    return "SELECT s.autoid, s.cinvcode, s.pfiquantity, CASE WHEN lower(s.cpcode) IN ('bsuscess',"
           " '参与平衡不需采购', '') THEN NULL ELSE s.cpcode END AS cpucode, s.cpautoid\n"
           "      FROM qv_MaterialAppVouchs s CROSS JOIN qv_MaterialAppVouch h WHERE h.id = s.id";
}

// A plan line's share (alias p, its kept share joined as sh by the plan line alone, which its
// unique index finds): what the balance gave it, else its approved quantity.
std::string ShareOfP() {
    return "coalesce(CASE WHEN sh.cpautoid = p.cpautoid THEN sh.iquantity END,"
           " CASE WHEN p.pfiquantity > 0 THEN p.pfiquantity ELSE 0 END)";
}

// A requisition line's plan lines (alias x): by its key, or, older lines without the key, by the
// requisition's code and the item.
std::string RequisitionLine(const std::string& x) {
    return x + ".cpautoid, CASE WHEN " + x + ".cpautoid IS NULL THEN " + x + ".cpucode END COLLATE NOCASE," +
           " CASE WHEN " + x + ".cpautoid IS NULL THEN " + x + ".cinvcode END COLLATE NOCASE";
}

// The kept lines (the statement's `kept`) and the plan lines of the requisition lines they touch.
std::string TouchedLines() {
    return "SELECT k.autoid FROM kept k\n"
           " UNION ALL SELECT o.autoid FROM qv_MaterialAppVouchs o WHERE o.cpautoid IN (SELECT k.cpautoid FROM kept k)\n"
           " UNION ALL SELECT o.autoid FROM qv_MaterialAppVouchs o WHERE o.cpautoid IS NULL"
           " AND o.cpcode IN (SELECT k.cpucode FROM kept k WHERE k.cpautoid IS NULL)";
}

std::string IfRequisition(const std::string& value) { return "CASE WHEN q.cpucode IS NOT NULL THEN " + value + " END"; }

// The line's part of a requisition line's figure: what is left after the lines before it took
// theirs, up to its share; the last line with a share takes all that is left (a figure below zero
// all of it).
std::string ShareOf(const std::string& figure) {
    const std::string f = "u." + figure;
    const std::string left = "(" + f + " - u.ibefore)";
    return "CASE WHEN " + f + " IS NULL THEN NULL\n"
           "            WHEN u.autoid = u.ilast THEN " + f + " - (CASE WHEN " + f + " < 0 THEN 0 WHEN " + f +
           " < u.ibefore THEN " + f + " ELSE u.ibefore END)\n"
           "            WHEN " + left + " <= 0 THEN 0\n"
           "            WHEN " + left + " < u.ishare THEN " + left + "\n"
           "            ELSE u.ishare END";
}

std::string TrackColumns() {
    std::string sql =
        "SELECT l.ccode, l.ddate, l.crdcode, l.crdname, l.cdepcode, l.cdepname, l.cpersoncode,\n"
        "       l.cpersonname, l.cinvcode, l.cinvname, l.cinvstd, l.cinvm_unit, l.dduedate, l.iquantity,\n"
        "       l.pfiquantity, l.autoid, l.cpucode, l.cpautoid,\n";
    const std::pair<const char*, const char*> shared[] = {{"ipuline", "ipuquantity"},
                                                          {"dblline", "dblquantity"},
                                                          {"ipoline", "ipoquantity"},
                                                          {"fvalidline", "fvalidquantity"},
                                                          {"iinline", "iinquantity"}};
    for (const auto& [figure, column] : shared) {
        // Nothing received reads 0 on a line with a requisition, whether its requisition line has no
        // receipt yet or the lines before took all of it: one reading, by item or by line.
        const bool received = std::string(column) == "iinquantity";
        sql += "       " +
               (received ? "CASE WHEN l.cpucode IS NOT NULL THEN coalesce(" + ShareOf(figure) + ", 0) END"
                         : ShareOf(figure)) +
               " AS " + column + ",\n";
    }
    return sql;
}

std::string Links(bool kept, const std::string& more) {
    return std::string("SELECT p.autoid, p.cpautoid, p.cpucode, p.cinvcode, ") + ShareOfP() + " AS ishare" + more +
           "\nFROM (" + PlanLineLinks() + ") p LEFT JOIN qv_pushare sh ON sh.qvautoid = p.autoid" +
           (kept ? "\nWHERE p.autoid IN (" + TouchedLines() + ")" : std::string());
}

std::string KeptLines(const std::string& condition) {
    if (condition.empty()) return "WITH ";
    return "WITH kept AS MATERIALIZED (SELECT k.autoid, k.cpautoid, k.cpucode FROM (" + PlanLines() +
           ") k WHERE (" + condition + ")),\n";
}

}  // namespace track_detail

namespace {
using namespace track_detail;

// A requisition line's whole figures (…line), read on the first of its plan lines (alias q) and
// given to the others of the window `g` over it: its quantity and those of its orders, arrivals and
// receipts. A line without the key (balanced before keys were kept) reads its requisition by code
// and item.
constexpr const std::pair<const char*, const char*> kRequisitionLineFigures[] = {
    {"ipuline", R"sql(CASE WHEN q.cpautoid IS NOT NULL
            THEN (SELECT b.fQuantity FROM pu_appvouchs b WHERE b.AutoID = q.cpautoid)
            WHEN q.cpucode IS NOT NULL
            THEN (SELECT sum(b.fQuantity) FROM pu_appvouch a JOIN pu_appvouchs b ON b.ID = a.ID
                  WHERE a.cCode = q.cpucode AND b.cInvCode = q.cinvcode) END)sql"},
    {"ipoline", "(SELECT sum(o.iquantity) FROM zpurpotail o WHERE o.iappids = q.cpautoid)"},
    {"fvalidline", R"sql((SELECT sum(r.fvalidquantity) FROM pu_ArrBody r
         WHERE r.iposid IN (SELECT o.id FROM zpurpotail o WHERE o.iappids = q.cpautoid)))sql"},
    {"iinline", R"sql((SELECT sum(k.iquantity) FROM zpurRkdList k
         WHERE k.iposid IN (SELECT o.id FROM zpurpotail o WHERE o.iappids = q.cpautoid)))sql"},
};

// A plan line's (alias q) contracts of its requisition line, which also name the requisition's code
// and the item: read for each line.
constexpr const char* kContractFigure = R"sql(
       (SELECT sum(c.dblquantity) FROM CM_Contract_Item_B c
         WHERE c.cappcode = q.cpucode AND c.iappids = q.cpautoid
           AND c.strInvoiceID = q.cinvcode) AS dblline)sql";

// A plan line's (alias l) own figures of material requisitions and outbound lines.
constexpr const char* kOwnFigures = R"sql(
       (SELECT sum(m.iquantity) FROM kcmaterialapplist m
         WHERE m.cdefine29 = l.ccode AND m.cdefine30 = CAST(l.autoid AS VARCHAR(20))
           AND m.cinvcode = l.cinvcode) AS iappquantity,
       (SELECT sum(q.iquantity) FROM RecordOutsQ q
         WHERE q.cdefine30 = CAST(l.autoid AS VARCHAR(20)) AND q.cinvcode = l.cinvcode) AS ioutquantity
)sql";

// Whether a plan line (alias p) is alone on its requisition line (ialone; so too a line without
// a requisition, which shares nothing).
constexpr const char* kAlone =
    "CASE WHEN p.cpautoid IS NULL THEN p.cpucode IS NULL ELSE NOT EXISTS (SELECT 1 FROM"
    " qv_MaterialAppVouchs o WHERE o.cpautoid = p.cpautoid AND o.autoid <> p.autoid) END AS ialone";

// A line alone on its requisition line takes all of it: read straight, without the passes below.
std::string AloneLines() {
    std::string sql = "SELECT q.autoid, " + IfRequisition("q.ishare") + " AS ishare, " + IfRequisition("0") +
                      " AS ibefore, " + IfRequisition("q.autoid") + " AS ilast,\n";
    for (const auto& [name, figure] : kRequisitionLineFigures) sql += "       " + std::string(figure) + " AS " + name + ",\n";
    return sql + kContractFigure + "\nFROM links q WHERE q.ialone";
}

// The lines of the other requisition lines in plan-line order within theirs: the shares before
// each (ibefore) and how many lines come before it (ilinesbefore).
std::string InLineOrder() {
    return "SELECT p.autoid, p.cpautoid, p.cpucode, p.cinvcode, p.ishare,\n"
           "       coalesce(sum(p.ishare) OVER w, 0) AS ibefore, count(*) OVER w AS ilinesbefore\n"
           "FROM links p WHERE NOT p.ialone\n"
           "WINDOW w AS (PARTITION BY " + RequisitionLine("p") +
           " ORDER BY p.autoid ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)";
}

// Each line (u) with its share, the shares before it and the last line with a share (ilast;
// without any, the last), and its requisition line's figures: two passes over each requisition
// line, however many plan lines it has, each figure read once. A line without a requisition has
// none of them.
std::string Places() {
    std::string sql = "SELECT q.autoid, " + IfRequisition("q.ishare") + " AS ishare, " +
                      IfRequisition("q.ibefore") + " AS ibefore,\n       " +
                      IfRequisition("coalesce(max(CASE WHEN q.ishare > 0 THEN q.autoid END) OVER g, max(q.autoid) OVER g)") +
                      " AS ilast,\n";
    for (const auto& [name, figure] : kRequisitionLineFigures)
        sql += "       max(CASE WHEN q.ilinesbefore = 0 THEN " + std::string(figure) + " END) OVER g AS " + name + ",\n";
    return AloneLines() + "\nUNION ALL\n" + sql + kContractFigure + "\nFROM (" + InLineOrder() +
           ") q\nWINDOW g AS (PARTITION BY " + RequisitionLine("q") + ")";
}

}  // namespace

std::string TrackRows(const std::string& condition) {
    // The names and the line's own figures are read for the kept lines alone, found by their key.
    const bool kept = !condition.empty();
    return KeptLines(condition) + "links AS MATERIALIZED (" + Links(kept, std::string(",\n       ") + kAlone) +
           ")\n" + TrackColumns() + kOwnFigures + "FROM (" + Places() + ") u JOIN (" + PlanLines() +
           ") l ON l.autoid = u.autoid" + (kept ? "\nWHERE u.autoid IN (SELECT k.autoid FROM kept k)" : "");
}

namespace schema_detail {

std::string TrackViewScript() { return "\nCREATE VIEW qv_track AS\n" + TrackRows("") + ";\n"; }

}  // namespace schema_detail
}  // namespace db
