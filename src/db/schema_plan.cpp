// Plan tables, the row-version counter and their indexes.
#include "db/plan_code_search.h"
#include "db/plan_line_columns.h"
#include "db/schema_parts.h"

namespace db::schema_detail {
namespace {

// Plan header, card "7201".
constexpr const char* kPlanHeader = R"sql(
CREATE TABLE qv_MaterialAppVouch (
    id INTEGER NOT NULL PRIMARY KEY,
    ccode VARCHAR(30) COLLATE NOCASE,
    ddate DATE,
    vt_id INTEGER,
    cdepcode VARCHAR COLLATE NOCASE,
    cpersoncode VARCHAR COLLATE NOCASE,
    crdcode VARCHAR(3) COLLATE NOCASE,
    citem_class VARCHAR COLLATE NOCASE,
    citemcname VARCHAR,
    citemcode VARCHAR COLLATE NOCASE,
    cname VARCHAR,
    cmemo TEXT,
    bappend BOOLEAN,
    cdefine1 TEXT, cdefine2 TEXT, cdefine3 TEXT, cdefine4 DATE, cdefine5 NUMERIC, cdefine6 DATE,
    cdefine7 NUMERIC, cdefine8 TEXT, cdefine9 TEXT, cdefine10 TEXT, cdefine11 TEXT, cdefine12 TEXT,
    cdefine13 TEXT, cdefine14 TEXT, cdefine15 NUMERIC, cdefine16 NUMERIC,
    cmaker VARCHAR,
    dnmaketime DATETIME,
    cmodifyperson VARCHAR,
    dmodifydate DATE,
    dnmodifytime DATETIME,
    dnverifytime DATETIME,
    cperf VARCHAR,
    cperfdate DATE,
    chandler VARCHAR,
    dveridate DATE,
    ccloser VARCHAR,
    iverifystate INTEGER,
    iswfcontrolled INTEGER,
    ireturncount INTEGER DEFAULT 0,
    hxts INTEGER
);
CREATE UNIQUE INDEX IX_QV_MaterialAppVouch_code ON qv_MaterialAppVouch (ccode);
CREATE INDEX IX_qv_MaterialAppVouch_cdepcode ON qv_MaterialAppVouch (cdepcode);
CREATE INDEX IX_qv_MaterialAppVouch_crdcode ON qv_MaterialAppVouch (crdcode);
)sql";

// Plan lines: the table is made from db/plan_line_columns.h, then these indexes.
constexpr const char* kPlanLineIndexes = R"sql(
CREATE INDEX IX_qv_MaterialAppVouchs_id ON qv_MaterialAppVouchs (id);
CREATE INDEX IX_qv_MaterialAppVouchs_cinvcode ON qv_MaterialAppVouchs (cinvcode);
CREATE INDEX IX_qv_MaterialAppVouchs_dduedate ON qv_MaterialAppVouchs (dduedate);
CREATE INDEX IX_qv_MaterialAppVouchs_cpcode ON qv_MaterialAppVouchs (cpcode);
CREATE INDEX IX_qv_MaterialAppVouchs_cpautoid ON qv_MaterialAppVouchs (cpautoid);
CREATE INDEX IX_qv_MaterialAppVouchs_cplanautoid ON qv_MaterialAppVouchs (cplanautoid);
)sql";

// Occupied on-hand quantity of a plan line per warehouse (no key of its own).
constexpr const char* kPlanLineDetail = R"sql(
CREATE TABLE qv_materialappvouchs_detail (
    qvautoid INTEGER NOT NULL,
    cwhcode VARCHAR COLLATE NOCASE,
    cinvcode VARCHAR COLLATE NOCASE,
    iquantity NUMERIC
);
CREATE INDEX IX_qv_materialappvouchs_detail_qvautoid ON qv_materialappvouchs_detail (qvautoid);
CREATE INDEX IX_qv_materialappvouchs_detail_wh_inv ON qv_materialappvouchs_detail (cwhcode, cinvcode);
)sql";

// What the balance gave each plan line of the requisition line it made for it (ours): the plan
// line's share, kept beside the plan line's own link (cpautoid), which it must match to count.
constexpr const char* kRequisitionShares = R"sql(
CREATE TABLE qv_pushare (
    qvautoid INTEGER NOT NULL,
    cpautoid INTEGER NOT NULL,
    iquantity NUMERIC
);
CREATE UNIQUE INDEX IX_qv_pushare_qvautoid ON qv_pushare (qvautoid);
CREATE INDEX IX_qv_pushare_cpautoid ON qv_pushare (cpautoid);
)sql";

// The one database-wide row-version counter (ours); its row (1, 0) is set up with the account.
constexpr const char* kRowVersion = R"sql(
CREATE TABLE qv_rowversion (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    v INTEGER NOT NULL
);
)sql";

}  // namespace

const char* const kKeyCounter = R"sql(
CREATE TABLE qv_keycounter (
    ctable VARCHAR(64) NOT NULL PRIMARY KEY,
    ilastkey INTEGER NOT NULL
);
)sql";

void CreateRequisitionShareTable(suite::Connection& conn) {
    if (conn.RelationColumns("qv_pushare").empty()) conn.ExecuteScript(kRequisitionShares);
}

void CreatePlanTables(suite::Connection& conn) {
    conn.ExecuteScript(kPlanHeader);
    CreatePlanCodeIndex(conn);
    conn.ExecuteScript(PlanLineTableSql());
    conn.ExecuteScript(kPlanLineIndexes);
    conn.ExecuteScript(kPlanLineDetail);
    CreateRequisitionShareTable(conn);
    conn.ExecuteScript(kRowVersion);
    conn.ExecuteScript(kKeyCounter);
}

}  // namespace db::schema_detail
