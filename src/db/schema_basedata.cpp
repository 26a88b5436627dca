// Base data and expense quota tables with their indexes.
#include "db/schema_parts.h"

namespace db::schema_detail {
namespace {

// Requirement types. Column order kept (legacy inserts were positional).
constexpr const char* kRequirementTypes = R"sql(
CREATE TABLE qv_xq (
    id INTEGER PRIMARY KEY,
    cneedid VARCHAR(3) COLLATE NOCASE NOT NULL,
    cneedname VARCHAR(50) COLLATE NOCASE NOT NULL,
    brefpl BOOLEAN,
    buse BOOLEAN,
    cdemo VARCHAR(100),
    iday INTEGER
);
CREATE UNIQUE INDEX IX_qv_xq_cneedid ON qv_xq (cneedid);
CREATE UNIQUE INDEX IX_qv_xq_cneedname ON qv_xq (cneedname);
)sql";

// Material sub-item indicators (four columns, positional insert); their mapping to
// inventory classes; warehouses serving departments; expense departments.
constexpr const char* kIndicatorsAndMappings = R"sql(
CREATE TABLE qv_invfx (
    cfxcode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cfxname VARCHAR(50) COLLATE NOCASE NOT NULL,
    cmemo VARCHAR(100),
    cfxreserve TEXT
);
CREATE UNIQUE INDEX IX_qv_invfx_cfxname ON qv_invfx (cfxname);

CREATE TABLE qv_invdz (
    id INTEGER PRIMARY KEY,
    cfxcode VARCHAR(10) COLLATE NOCASE,
    cinvccode VARCHAR COLLATE NOCASE,
    hxts INTEGER
);
CREATE INDEX IX_qv_invdz_cinvccode ON qv_invdz (cinvccode);
CREATE INDEX IX_qv_invdz_cfxcode ON qv_invdz (cfxcode);

CREATE TABLE qv_whdep (
    id INTEGER PRIMARY KEY,
    cwhcode VARCHAR COLLATE NOCASE NOT NULL,
    cdepcode VARCHAR COLLATE NOCASE NOT NULL,
    hxts INTEGER
);
CREATE UNIQUE INDEX IX_qv_whdep_wh_dep ON qv_whdep (cwhcode, cdepcode);
CREATE INDEX IX_qv_whdep_cdepcode ON qv_whdep (cdepcode);

CREATE TABLE qv_depsign (
    cdepcode VARCHAR COLLATE NOCASE NOT NULL PRIMARY KEY,
    ctype INTEGER
);
)sql";

// Expense quota header (card "7701") and its lines.
constexpr const char* kQuotas = R"sql(
CREATE TABLE QV_Information (
    id INTEGER NOT NULL PRIMARY KEY,
    ccode VARCHAR(30) COLLATE NOCASE,
    ddate DATE,
    cmaker VARCHAR,
    cyear INTEGER,
    cmonth INTEGER,
    verify VARCHAR,
    verifydate DATE,
    cdefine1 TEXT, cdefine2 TEXT, cdefine3 TEXT, cdefine4 DATE, cdefine5 NUMERIC, cdefine6 DATE,
    cdefine7 NUMERIC, cdefine8 TEXT, cdefine9 TEXT, cdefine10 TEXT, cdefine11 TEXT, cdefine12 TEXT,
    cdefine13 TEXT, cdefine14 TEXT, cdefine15 NUMERIC, cdefine16 NUMERIC,
    hxts INTEGER
);
CREATE UNIQUE INDEX IX_QV_Information_code ON QV_Information (ccode);

CREATE TABLE QV_Informations (
    autoid INTEGER NOT NULL PRIMARY KEY,
    id INTEGER NOT NULL,
    cdepcode VARCHAR COLLATE NOCASE,
    cfxcode VARCHAR(10) COLLATE NOCASE,
    imoney NUMERIC,
    cfree1 VARCHAR, cfree2 VARCHAR, cfree3 VARCHAR, cfree4 VARCHAR, cfree5 VARCHAR,
    cfree6 VARCHAR, cfree7 VARCHAR, cfree8 VARCHAR, cfree9 VARCHAR, cfree10 VARCHAR,
    cdefine22 TEXT, cdefine23 TEXT, cdefine24 TEXT, cdefine25 TEXT, cdefine26 NUMERIC,
    cdefine27 NUMERIC, cdefine28 TEXT, cdefine29 TEXT, cdefine30 TEXT, cdefine31 TEXT,
    cdefine32 TEXT, cdefine33 TEXT, cdefine34 NUMERIC, cdefine35 NUMERIC, cdefine36 DATE,
    cdefine37 DATE,
    bhxts INTEGER
);
CREATE INDEX IX_QV_Informations_id ON QV_Informations (id);
CREATE INDEX IX_QV_Informations_cdepcode ON QV_Informations (cdepcode);
CREATE INDEX IX_QV_Informations_cfxcode ON QV_Informations (cfxcode);
)sql";

// Spreadsheet-import settings, one row per worksheet column in ascending id.
constexpr const char* kImportSettings = R"sql(
CREATE TABLE qv_std (
    id INTEGER PRIMARY KEY,
    cname VARCHAR,
    "row" INTEGER,
    "col" INTEGER,
    ccaption VARCHAR(1),
    ilen INTEGER,
    ibase INTEGER,
    ilength INTEGER
);
)sql";

}  // namespace

// Must run before CreateRowVersionTriggers, which puts triggers on the quota header and lines,
// qv_invdz and qv_whdep. The create statements have no "if not exists", so this is for an account
// that does not hold these tables yet. No script refers to another's tables, so their order among
// themselves is free.
void CreateBaseDataTables(suite::Connection& conn) {
    // Code and name are each unique without regard to case, as the indexes take the columns'
    // NOCASE collation: "a1" is refused beside "A1".
    conn.ExecuteScript(kRequirementTypes);
    // No foreign keys tie the mappings to qv_invfx, so deleting an indicator does not clear its
    // qv_invdz rows. A warehouse and department pair may be stored once: "01" with "10" and "01"
    // with "20" stand together, a second "01" with "10" fails. The indexes of qv_invdz are not
    // unique, so the table itself accepts a class mapped twice.
    conn.ExecuteScript(kIndicatorsAndMappings);
    // Lines hang on their header by id alone, with no cascade, so code that deletes a header has
    // to delete its lines too. The table does not refuse two lines for the same department and
    // indicator. hxts and bhxts are filled by the row-version triggers, not by the writer.
    conn.ExecuteScript(kQuotas);
    // The table is created empty and carries no row version. The column "row" is quoted because it
    // is an SQL keyword.
    conn.ExecuteScript(kImportSettings);
}

}  // namespace db::schema_detail
