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

namespace db {
namespace {

// The plan lines with their requisition link, from the plan list's view; cpucode is the
// requisition's code, NULL for the no-purchase mark (which that view shows in words).
constexpr const char* kPlanLines = R"sql(
SELECT l.ccode, l.ddate, l.crdcode, l.crdname, l.cdepcode, l.cdepname, l.cpersoncode, l.cpersonname,
       l.cinvcode, l.cinvname, l.cinvstd, l.cinvm_unit, l.dduedate, l.iquantity, l.pfiquantity, l.autoid,
       CASE WHEN l.cpcode = '参与平衡不需采购' OR l.cpcode = '' THEN NULL ELSE l.cpcode END AS cpucode,
       l.cpautoid
FROM qv_kcmaterialapplist l
)sql";

// Each plan line with the whole figures of its requisition line (…line) and its own figures of
// material requisitions and outbound lines.
constexpr const char* kLineFigures = R"sql(
       CASE WHEN t.cpautoid IS NOT NULL
            THEN (SELECT b.fQuantity FROM pu_appvouchs b WHERE b.AutoID = t.cpautoid)
            WHEN t.cpucode IS NOT NULL
            THEN (SELECT sum(b.fQuantity) FROM pu_appvouch a JOIN pu_appvouchs b ON b.ID = a.ID
                  WHERE a.cCode = t.cpucode AND b.cInvCode = t.cinvcode)
       END AS ipuline,
       (SELECT sum(c.dblquantity) FROM CM_Contract_Item_B c
         WHERE c.cappcode = t.cpucode AND c.iappids = t.cpautoid
           AND c.strInvoiceID = t.cinvcode) AS dblline,
       (SELECT sum(o.iquantity) FROM zpurpotail o WHERE o.iappids = t.cpautoid) AS ipoline,
       (SELECT sum(r.fvalidquantity) FROM pu_ArrBody r
         WHERE r.iposid IN (SELECT o.id FROM zpurpotail o WHERE o.iappids = t.cpautoid)) AS fvalidline,
       (SELECT sum(k.iquantity) FROM zpurRkdList k
         WHERE k.iposid IN (SELECT o.id FROM zpurpotail o WHERE o.iappids = t.cpautoid)) AS iinline,
       (SELECT sum(m.iquantity) FROM kcmaterialapplist m
         WHERE m.cdefine29 = t.ccode AND m.cdefine30 = CAST(t.autoid AS VARCHAR(20))
           AND m.cinvcode = t.cinvcode) AS iappquantity,
       (SELECT sum(q.iquantity) FROM RecordOutsQ q
         WHERE q.cdefine30 = CAST(t.autoid AS VARCHAR(20)) AND q.cinvcode = t.cinvcode) AS ioutquantity
)sql";

// A plan line's share (alias p, its kept share joined as sh by the plan line alone, which its
// unique index finds): what the balance gave it, else its approved quantity.
constexpr const char* kShareOfP =
    "coalesce(CASE WHEN sh.cpautoid = p.cpautoid THEN sh.iquantity END,"
    " CASE WHEN p.pfiquantity > 0 THEN p.pfiquantity ELSE 0 END)";

// A requisition line's plan lines: by its key, or, older lines without the key, by the
// requisition's code and the item.
constexpr const char* kRequisitionLine =
    "p.cpautoid, CASE WHEN p.cpautoid IS NULL THEN p.cpucode END COLLATE NOCASE,"
    " CASE WHEN p.cpautoid IS NULL THEN p.cinvcode END COLLATE NOCASE";

// The kept lines (`kept`, alias k) and the plan lines of the requisition lines they touch, by key.
std::string TouchedLines(const std::string& kept) {
    return "SELECT k.autoid FROM " + kept +
           "\n UNION ALL SELECT o.autoid FROM qv_MaterialAppVouchs o WHERE o.cpautoid IN (SELECT k.cpautoid FROM " +
           kept + ")\n UNION ALL SELECT o.autoid FROM qv_MaterialAppVouchs o WHERE o.cpautoid IS NULL"
           " AND o.cpcode IN (SELECT k.cpucode FROM " + kept + " AND k.cpautoid IS NULL)";
}

// Each plan line (of the requisition lines the kept lines touch; `kept` empty: every line) with
// its share (ishare), the shares of the lines of its requisition line before it (ibefore) and the
// last of them with a share (ilast; without any, the last): one pass over each requisition line,
// however many plan lines it has. A line without a requisition has none of them.
std::string Places(const std::string& lines, const std::string& kept) {
    const std::string share = kShareOfP;
    auto ifRequisition = [](const std::string& value) {
        return "CASE WHEN p.cpucode IS NOT NULL THEN " + value + " END";
    };
    return "SELECT p.*, " + ifRequisition(share) + " AS ishare,\n       " +
           ifRequisition("coalesce(sum(" + share +
                         ") OVER (g ORDER BY p.autoid ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)") +
           " AS ibefore,\n       " +
           ifRequisition("coalesce(max(CASE WHEN " + share + " > 0 THEN p.autoid END) OVER g, max(p.autoid) OVER g)") +
           " AS ilast\nFROM " + lines + " LEFT JOIN qv_pushare sh ON sh.qvautoid = p.autoid\n" +
           (kept.empty() ? std::string() : "WHERE p.autoid IN (" + TouchedLines(kept) + ")\n") +
           "WINDOW g AS (PARTITION BY " + kRequisitionLine + ")";
}

// Each kept line with its place and its figures. Each plan line is one row: DISTINCT changes no
// row, but keeps the engine from merging this select into the one above and so reading these
// values again for every figure that uses them.
std::string WithPlaces(const std::string& condition) {
    const std::string lines = std::string("(") + kPlanLines + ")";
    const std::string kept = condition.empty() ? std::string() : lines + " k WHERE (" + condition + ")";
    return std::string("SELECT DISTINCT t.*,") + kLineFigures + "FROM (" + Places(lines + " p", kept) + ") t\n" +
           (kept.empty() ? std::string() : "WHERE t.autoid IN (SELECT k.autoid FROM " + kept + ")\n");
}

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

}  // namespace

std::string TrackRows(const std::string& condition) {
    std::string sql =
        "SELECT u.ccode, u.ddate, u.crdcode, u.crdname, u.cdepcode, u.cdepname, u.cpersoncode,\n"
        "       u.cpersonname, u.cinvcode, u.cinvname, u.cinvstd, u.cinvm_unit, u.dduedate, u.iquantity,\n"
        "       u.pfiquantity, u.autoid, u.cpucode, u.cpautoid,\n";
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
               (received ? "CASE WHEN u.cpucode IS NOT NULL THEN coalesce(" + ShareOf(figure) + ", 0) END"
                         : ShareOf(figure)) +
               " AS " + column + ",\n";
    }
    return sql + "       u.iappquantity, u.ioutquantity\n"
                 "FROM (" + WithPlaces(condition) + ") u";
}

namespace schema_detail {

std::string TrackViewScript() { return "\nCREATE VIEW qv_track AS\n" + TrackRows("") + ";\n"; }

}  // namespace schema_detail
}  // namespace db
