// The parts both tracking statements share: the plan lines, their links to requisition lines with
// their shares, the kept lines and the columns.
#include "db/track_view_parts.h"

#include "db/track_figures.h"

namespace db::track_detail {
namespace {

// The requisition's code of a plan line of the plan list's view (alias l), NULL for the
// no-purchase mark (which that view shows in words). The code is lowered once and compared as
// plain text: on a server each comparison of the case-blind code lowers both sides again, and
// three of them for each line took a tenth of the statement.
constexpr const char* kRequisitionCode =
    "CASE WHEN lower(l.cpcode) IN ('参与平衡不需采购', '') THEN NULL ELSE l.cpcode END AS cpucode";

}  // namespace

std::string PlanLines() {
    return std::string(
               "SELECT l.ccode, l.ddate, l.crdcode, l.crdname, l.cdepcode, l.cdepname, l.cpersoncode, l.cpersonname,\n"
               "       l.cinvcode, l.cinvname, l.cinvstd, l.cinvm_unit, l.dduedate, l.iquantity, l.pfiquantity,"
               " l.autoid,\n       ") +
           kRequisitionCode + ", l.cpautoid\nFROM qv_kcmaterialapplist l";
}

// The places are taken over these narrow rows, and the names are joined to the kept lines alone, at
// the end. They are read from the lines in their stored order, each finding its header by key
// (CROSS JOIN keeps the embedded engine to that order; a server reads it as a plain join): through
// the plan list's view the engine reads the headers first and each one's lines through an index,
// which costs as much again. The requisition's code is the view's, the no-purchase mark in either
// spelling NULL (the code lowered once, as above).
std::string PlanLineLinks() {
    return "SELECT s.autoid, s.cinvcode, s.pfiquantity, CASE WHEN lower(s.cpcode) IN ('bsuscess',"
           " '参与平衡不需采购', '') THEN NULL ELSE s.cpcode END AS cpucode, s.cpautoid\n"
           "      FROM qv_MaterialAppVouchs s CROSS JOIN qv_MaterialAppVouch h WHERE h.id = s.id";
}

std::string TouchedLines() {
    return "SELECT k.autoid FROM kept k\n"
           " UNION ALL SELECT o.autoid FROM qv_MaterialAppVouchs o WHERE o.cpautoid IN (SELECT k.cpautoid FROM kept k)\n"
           " UNION ALL SELECT o.autoid FROM qv_MaterialAppVouchs o WHERE o.cpautoid IS NULL"
           " AND o.cpcode IN (SELECT k.cpucode FROM kept k WHERE k.cpautoid IS NULL)";
}

std::string IfRequisition(const std::string& value) { return "CASE WHEN q.cpucode IS NOT NULL THEN " + value + " END"; }

std::string TrackColumns() {
    std::string sql =
        "SELECT l.ccode, l.ddate, l.crdcode, l.crdname, l.cdepcode, l.cdepname, l.cpersoncode,\n"
        "       l.cpersonname, l.cinvcode, l.cinvname, l.cinvstd, l.cinvm_unit, l.dduedate, l.iquantity,\n"
        "       l.pfiquantity, l.autoid, l.cpucode, l.cpautoid,\n";
    for (const TrackFigure& f : TrackFigures()) {
        if (!f.Shared()) continue;
        sql += "       " +
               (f.zeroOnRequisition ? "CASE WHEN l.cpucode IS NOT NULL THEN coalesce(" + ShareOf(f.whole) + ", 0) END"
                                    : ShareOf(f.whole)) +
               " AS " + f.column + ",\n";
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

}  // namespace db::track_detail
