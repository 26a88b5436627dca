// The module's views. Every body is ours; the columns are those the
// module reads, in lower case, with row versions as decimal text. The views are read-only:
// the code updates the base tables. Unqualified-name rule: qv_materialappd carries
// no cdepcode, chandler or ccloser; qv_materialappm no iday and no qv_xq column but id;
// v_qv_informationh no cdepcode; v_qv_informationb no hxts.
#include <regex>
#include <string>
#include <vector>

#include "db/plan_line_columns.h"
#include "db/schema.h"
#include "db/schema_parts.h"

namespace db {
namespace schema_detail {
namespace {

// Plan header with names.
constexpr const char* kPlanHeaderView = R"sql(
CREATE VIEW qv_materialappm AS
SELECT h.id, h.ccode, h.ddate, h.vt_id, h.cdepcode, d.cdepname, h.cpersoncode, p.cpersonname,
       h.crdcode, x.cneedname AS crdname, h.citem_class, h.citemcname, h.citemcode, h.cname,
       h.cmemo, h.bappend,
       h.cdefine1, h.cdefine2, h.cdefine3, h.cdefine4, h.cdefine5, h.cdefine6, h.cdefine7, h.cdefine8,
       h.cdefine9, h.cdefine10, h.cdefine11, h.cdefine12, h.cdefine13, h.cdefine14, h.cdefine15, h.cdefine16,
       h.cmaker, h.dnmaketime, h.cmodifyperson, h.dmodifydate, h.dnmodifytime, h.dnverifytime,
       h.cperf, h.cperfdate, h.chandler, h.dveridate, h.ccloser, h.iverifystate, h.iswfcontrolled,
       h.ireturncount,
       CAST(h.hxts AS VARCHAR(20)) AS hxts
FROM qv_MaterialAppVouch h
LEFT JOIN department d ON d.cdepcode = h.cdepcode
LEFT JOIN person p ON p.cpersoncode = h.cpersoncode
LEFT JOIN qv_xq x ON x.cneedid = h.crdcode;
)sql";

// Plan lines with names; cpcode shows the no-purchase mark as the plan list does. Lines that
// carry a cpcode cannot be edited, so the text is never written back.
constexpr const char* kPlanLinesView = R"sql(
CREATE VIEW qv_materialappd AS
SELECT s.autoid, s.id, h.ccode, s.cinvcode, i.cinvaddcode, i.cinvname, i.cinvstd, i.cinvccode,
       u1.ccomunitname AS cinvm_unit, s.cassunit, u2.ccomunitname AS cinva_unit, s.iinvexchrate,
       s.inum, s.iquantity, s.pfiquantity, s.pcost, s.pprice, s.tcost, s.tprice,
       s.cwhcode, w.cwhname, s.dduedate, s.cbatch, s.dmadedate, s.dvdate, s.cmassunit, s.imassdate,
       s.citem_class, s.citemcname, s.citemcode, s.cname,
       s.cfree1, s.cfree2, s.cfree3, s.cfree4, s.cfree5, s.cfree6, s.cfree7, s.cfree8,
       s.cfree9, s.cfree10,
       s.cdefine22, s.cdefine23, s.cdefine24, s.cdefine25, s.cdefine26, s.cdefine27, s.cdefine28, s.cdefine29,
       s.cdefine30, s.cdefine31, s.cdefine32, s.cdefine33, s.cdefine34, s.cdefine35, s.cdefine36, s.cdefine37,
       i.cinvdefine1, i.cinvdefine2, i.cinvdefine3, i.cinvdefine4, i.cinvdefine5, i.cinvdefine6, i.cinvdefine7, i.cinvdefine8,
       i.cinvdefine9, i.cinvdefine10, i.cinvdefine11, i.cinvdefine12, i.cinvdefine13, i.cinvdefine14, i.cinvdefine15, i.cinvdefine16,
       s.icurreq, s.cbcloser,
       CASE WHEN lower(s.cpcode) = 'bsuscess' THEN '参与平衡不需采购' ELSE s.cpcode END AS cpcode, s.cpautoid, s.cmakevouchperson, s.cmakevouchdate, s.ctwhcode,
       s.iusecurrent, s.fkoutquantity, s.fkoutnum, s.foutquantity, s.foutnum, s.doutdate,
       s.cplancode, s.cplanautoid,
       CAST(s.bhxts AS VARCHAR(20)) AS bhxts
FROM qv_MaterialAppVouchs s
JOIN qv_MaterialAppVouch h ON h.id = s.id
LEFT JOIN inventory i ON i.cinvcode = s.cinvcode
LEFT JOIN ComputationUnit u1 ON u1.ccomunitcode = i.ccomunitcode
LEFT JOIN ComputationUnit u2 ON u2.ccomunitcode = s.cassunit
LEFT JOIN warehouse w ON w.cwhcode = s.cwhcode;
)sql";

// One row per plan line with its header, in the plan list's column order. The header's
// project is renamed ct...; cpcode shows the no-purchase mark as text; cinvccode is ours.
constexpr const char* kPlanListView = R"sql(
CREATE VIEW qv_kcmaterialapplist AS
SELECT h.cdepcode, h.cpersoncode, h.crdcode, h.ccode, h.ddate, d.cdepname, p.cpersonname,
       x.cneedname AS crdname, h.citem_class AS ctitem_class, h.citemcname AS ctitemcname,
       h.citemcode AS ctitemcode, h.cname AS ctname, h.cmemo, h.bappend,
       h.cdefine1, h.cdefine2, h.cdefine3, h.cdefine4, h.cdefine5, h.cdefine6, h.cdefine7, h.cdefine8,
       h.cdefine9, h.cdefine10, h.cdefine11, h.cdefine12, h.cdefine13, h.cdefine14, h.cdefine15, h.cdefine16,
       h.cmaker, h.chandler, h.dveridate, h.ccloser, h.id, CAST(h.hxts AS VARCHAR(20)) AS hxts,
       h.iverifystate, h.ireturncount, h.iswfcontrolled, h.cmodifyperson, h.dmodifydate,
       h.dnmaketime, h.dnmodifytime, h.dnverifytime, h.cperf, h.cperfdate,
       s.cwhcode, w.cwhname, s.cinvcode, i.cinvaddcode, i.cinvname, i.cinvstd, i.cinvccode,
       u1.ccomunitname AS cinvm_unit, s.cassunit, u2.ccomunitname AS cinva_unit, s.inum,
       s.iinvexchrate, s.iquantity, s.pfiquantity, s.dduedate, s.cbatch, s.dmadedate, s.cmassunit,
       s.imassdate, s.dvdate, s.citem_class, s.citemcname, s.citemcode, s.cname,
       CASE WHEN lower(s.cpcode) = 'bsuscess' THEN '参与平衡不需采购' ELSE s.cpcode END AS cpcode,
       s.pcost, s.pprice, s.tcost, s.tprice,
       s.cfree1, s.cfree2, s.cfree3, s.cfree4, s.cfree5, s.cfree6, s.cfree7, s.cfree8,
       s.cfree9, s.cfree10,
       i.cinvdefine1, i.cinvdefine2, i.cinvdefine3, i.cinvdefine4, i.cinvdefine5, i.cinvdefine6, i.cinvdefine7, i.cinvdefine8,
       i.cinvdefine9, i.cinvdefine10, i.cinvdefine11, i.cinvdefine12, i.cinvdefine13, i.cinvdefine14, i.cinvdefine15, i.cinvdefine16,
       s.cdefine22, s.cdefine23, s.cdefine24, s.cdefine25, s.cdefine26, s.cdefine27, s.cdefine28, s.cdefine29,
       s.cdefine30, s.cdefine31, s.cdefine32, s.cdefine33, s.cdefine34, s.cdefine35, s.cdefine36, s.cdefine37,
       s.foutquantity, s.foutnum, s.fkoutquantity, s.fkoutnum, s.doutdate, s.autoid, s.cbcloser,
       s.cmakevouchperson, s.cmakevouchdate, s.icurreq, s.cpautoid, s.cplancode, s.cplanautoid,
       s.iusecurrent, s.ctwhcode, CAST(s.bhxts AS VARCHAR(20)) AS bhxts
FROM qv_MaterialAppVouchs s
JOIN qv_MaterialAppVouch h ON h.id = s.id
LEFT JOIN department d ON d.cdepcode = h.cdepcode
LEFT JOIN person p ON p.cpersoncode = h.cpersoncode
LEFT JOIN qv_xq x ON x.cneedid = h.crdcode
LEFT JOIN inventory i ON i.cinvcode = s.cinvcode
LEFT JOIN ComputationUnit u1 ON u1.ccomunitcode = i.ccomunitcode
LEFT JOIN ComputationUnit u2 ON u2.ccomunitcode = s.cassunit
LEFT JOIN warehouse w ON w.cwhcode = s.cwhcode;
)sql";

// The plan as the workflow sees it (key voucherid, code vouchercode).
constexpr const char* kWorkflowView = R"sql(
CREATE VIEW QV_AppVouchView AS
SELECT id AS voucherid, ccode AS vouchercode, ddate, cdepcode, cpersoncode, cmaker,
       chandler AS CHandler, dveridate, ccloser, iverifystate, iswfcontrolled, ireturncount,
       CAST(hxts AS VARCHAR(20)) AS hxts
FROM qv_MaterialAppVouch;
)sql";

// Expense quota views.
constexpr const char* kQuotaViews = R"sql(
CREATE VIEW v_qv_informationh AS
SELECT id, ccode, ddate, cmaker, cyear, cmonth, verify, verifydate,
       cdefine1, cdefine2, cdefine3, cdefine4, cdefine5, cdefine6, cdefine7, cdefine8,
       cdefine9, cdefine10, cdefine11, cdefine12, cdefine13, cdefine14, cdefine15, cdefine16,
       CAST(hxts AS VARCHAR(20)) AS hxts
FROM QV_Information;

CREATE VIEW v_qv_informationb AS
SELECT b.autoid, b.id, b.cdepcode, d.cdepname, b.cfxcode, f.cfxname, b.imoney,
       b.cfree1, b.cfree2, b.cfree3, b.cfree4, b.cfree5, b.cfree6, b.cfree7, b.cfree8,
       b.cfree9, b.cfree10,
       b.cdefine22, b.cdefine23, b.cdefine24, b.cdefine25, b.cdefine26, b.cdefine27, b.cdefine28, b.cdefine29,
       b.cdefine30, b.cdefine31, b.cdefine32, b.cdefine33, b.cdefine34, b.cdefine35, b.cdefine36, b.cdefine37,
       CAST(b.bhxts AS VARCHAR(20)) AS bhxts
FROM QV_Informations b
LEFT JOIN department d ON d.cdepcode = b.cdepcode
LEFT JOIN qv_invfx f ON f.cfxcode = b.cfxcode;

CREATE VIEW v_qv_informationlist AS
SELECT b.autoid, h.id, h.ccode, h.ddate, h.cmaker, h.cyear, h.cmonth, h.verify, h.verifydate,
       b.cdepcode, d.cdepname, b.cfxcode, f.cfxname, b.imoney,
       h.cdefine1, h.cdefine2, h.cdefine3, h.cdefine4, h.cdefine5, h.cdefine6, h.cdefine7, h.cdefine8,
       h.cdefine9, h.cdefine10, h.cdefine11, h.cdefine12, h.cdefine13, h.cdefine14, h.cdefine15, h.cdefine16,
       b.cfree1, b.cfree2, b.cfree3, b.cfree4, b.cfree5, b.cfree6, b.cfree7, b.cfree8,
       b.cfree9, b.cfree10,
       b.cdefine22, b.cdefine23, b.cdefine24, b.cdefine25, b.cdefine26, b.cdefine27, b.cdefine28, b.cdefine29,
       b.cdefine30, b.cdefine31, b.cdefine32, b.cdefine33, b.cdefine34, b.cdefine35, b.cdefine36, b.cdefine37,
       CAST(h.hxts AS VARCHAR(20)) AS hxts, CAST(b.bhxts AS VARCHAR(20)) AS bhxts
FROM QV_Information h
JOIN QV_Informations b ON b.id = h.id
LEFT JOIN department d ON d.cdepcode = b.cdepcode
LEFT JOIN qv_invfx f ON f.cfxcode = b.cfxcode;
)sql";

// Base data views.
constexpr const char* kBaseDataViews = R"sql(
CREATE VIEW v_qv_depsign AS
SELECT d.cdepcode, d.cdepname, CASE WHEN d.bdepend = 1 THEN '是' ELSE '否' END AS bdepend, d.ddependdate,
       CASE WHEN s.cdepcode IS NULL THEN '否' ELSE '是' END AS csign
FROM department d
LEFT JOIN qv_depsign s ON s.cdepcode = d.cdepcode;

CREATE VIEW V_QV_InvDz AS
SELECT z.id, z.cfxcode, f.cfxname, z.cinvccode, c.cinvcname, CAST(z.hxts AS VARCHAR(20)) AS hxts
FROM qv_invdz z
LEFT JOIN qv_invfx f ON f.cfxcode = z.cfxcode
LEFT JOIN InventoryClass c ON c.cinvccode = z.cinvccode;

CREATE VIEW V_QV_WhDep AS
SELECT m.id, m.cwhcode, w.cwhname, m.cdepcode, d.cdepname, CAST(m.hxts AS VARCHAR(20)) AS hxts
FROM qv_whdep m
LEFT JOIN warehouse w ON w.cwhcode = m.cwhcode
LEFT JOIN department d ON d.cdepcode = m.cdepcode;
)sql";

// A plan line view with the plan line columns added after the first version after its own.
std::string WithAddedLineColumns(const std::string& view) {
    // The pattern is the whole FROM line with both its line breaks, so the match starts right
    // behind the last select item. It cannot hit the next line, JOIN qv_MaterialAppVouch h, which
    // names another table and alias. A view passed in here has to keep that line exactly, alias s
    // included: with other spacing, case or alias the search finds nothing.
    const std::string from = "\nFROM qv_MaterialAppVouchs s\n";
    // The insertion works on a copy, so the caller's text stays as it was and the same view can be
    // put together again on the next call.
    std::string script = view;
    // The added columns go in at the end of the select list: "... AS bhxts" + added text + "\nFROM
    // qv_MaterialAppVouchs s". No comma stands before that place, so the inserted text has to
    // bring its own separator. Being last, the added columns leave the positions of the earlier
    // ones unchanged. The argument "s" is the alias the FROM line gives the line table, and the
    // two must stay the same. Where the line is missing, find returns npos and insert throws
    // std::out_of_range, so no view is made without the columns.
    script.insert(script.find(from), AddedPlanLineSelect("s"));
    return script;
}

// In the order they are made: a view made later may read one made earlier.
std::vector<std::string> ViewScripts() {
    // This list drives both the creating and the dropping, so a new view needs an entry here only,
    // placed after the views it reads. Both plan line views pass through WithAddedLineColumns, the
    // plan list by way of PlanListViewScript, so a column added there reaches both. One entry may
    // hold several views: kQuotaViews makes three.
    return {kPlanHeaderView, WithAddedLineColumns(kPlanLinesView), PlanListViewScript(),
            kWorkflowView,   TrackViewScript(),
            kQuotaViews,     kBaseDataViews,
            kItemMappingView};
}

// The names a script makes views of, in its order.
std::vector<std::string> ViewNames(const std::string& script) {
    // Group 1 is the name behind CREATE VIEW. The match is case-sensitive and wants one space
    // between the two words, while spaces or line breaks may stand before the name. A script
    // written "create view x" or with a quoted name would give no name, and its view would then
    // not be dropped; "CREATE VIEW IF NOT EXISTS x" would give the name IF. The expression is
    // static because compiling it is costly, and it is built on the first call only.
    static const std::regex kCreateView(R"(CREATE VIEW\s+([A-Za-z_][A-Za-z0-9_]*))");
    std::vector<std::string> names;
    // The iterator points into the script, which must outlive the loop; the default-constructed
    // one marks the end. For kQuotaViews the loop yields v_qv_informationh, v_qv_informationb and
    // v_qv_informationlist, in that order.
    for (std::sregex_iterator it(script.begin(), script.end(), kCreateView), end; it != end; ++it)
        names.push_back((*it)[1].str());
    // A script without a match gives an empty list, not an error.
    return names;
}

}  // namespace

// Stands outside the unnamed namespace so that other files can ask for the same text that
// ViewScripts uses. Taking kPlanListView directly would leave out the added line columns.
std::string PlanListViewScript() { return WithAddedLineColumns(kPlanListView); }

// The view texts in this file are plain CREATE VIEW statements, which fail where a view of that
// name already exists. On a database that may have the views, DropModuleViews has to run first.
void CreateModuleViews(suite::Connection& conn) {
    for (const std::string& script : ViewScripts()) conn.ExecuteScript(script);
}

// The names come from the present scripts and not from the database. A view that is renamed or
// taken out of ViewScripts is therefore no longer dropped here, and its old form stays in existing
// databases until something else removes it.
void DropModuleViews(suite::Connection& conn) {
    std::vector<std::string> names;
    // The full list is gathered before the first drop, because the reversal must hold across the
    // scripts as well as within each one.
    for (const std::string& script : ViewScripts())
        for (std::string& name : ViewNames(script)) names.push_back(std::move(name));
    // Backwards, so that a view goes before those it may read: a server such as PostgreSQL refuses
    // to drop a view that another still uses. V_QV_WhDep thus goes before V_QV_InvDz, and
    // qv_materialappm, the first made, goes last. IF EXISTS lets the same call run on a database
    // that has none or only some of the views.
    for (auto it = names.rbegin(); it != names.rend(); ++it) conn.ExecuteScript("DROP VIEW IF EXISTS " + *it);
}

}  // namespace schema_detail

// Replaces the views' definitions with the present ones by dropping and making them again; the
// base tables' rows are not touched, as a view holds none of its own. No transaction is begun
// here: a caller who needs both steps or neither has to have one open on this connection.
void RecreateModuleViews(suite::Connection& conn) {
    schema_detail::DropModuleViews(conn);
    // Must follow the drop, since the names have to be free again before the scripts run.
    schema_detail::CreateModuleViews(conn);
}

}  // namespace db
