// Work and log tables of the balance, the issuing callbacks and the receipt procedure
//. Column order matters where the legacy statements insert or
// unite by position (qv_current, qv_matter, qv_makepuVouch).
#include "db/schema_parts.h"

namespace db::schema_detail {
namespace {

// Current stock per item and user (positional insert: column order fixed).
constexpr const char* kCurrent = R"sql(
CREATE TABLE qv_current (
    cuser VARCHAR COLLATE NOCASE,
    aa VARCHAR COLLATE NOCASE,
    "现存数量" NUMERIC,
    "可用量" NUMERIC,
    cwhcode VARCHAR
);
)sql";

// Balance rows per user: exactly these 81 columns in this order (united by position with
// the subtotal select).
constexpr const char* kMatter = R"sql(
CREATE TABLE qv_matter (
    id INTEGER,
    cinvcode VARCHAR COLLATE NOCASE,
    cinvname VARCHAR,
    cinvstd VARCHAR,
    cpucomunitname VARCHAR,
    cdepcode VARCHAR COLLATE NOCASE,
    cdepname VARCHAR,
    crdcode VARCHAR COLLATE NOCASE,
    crdname VARCHAR,
    ccode VARCHAR COLLATE NOCASE,
    dduedate DATE,
    iquantity NUMERIC,
    pfiquantity NUMERIC,
    xciquantity NUMERIC,
    isafenum NUMERIC,
    cuiquantity NUMERIC,
    fpiquantity NUMERIC,
    iusecurrent NUMERIC,
    puiquantity NUMERIC,
    tziquantity NUMERIC,
    fsupplymulti NUMERIC,
    fminsupply NUMERIC,
    iwckquantity NUMERIC,
    iwrkquantity NUMERIC,
    hhl NUMERIC,
    jh VARCHAR,
    cuser VARCHAR COLLATE NOCASE,
    cpersoncode VARCHAR COLLATE NOCASE,
    cpersonname VARCHAR,
    cdefine1 VARCHAR, cdefine2 VARCHAR, cdefine3 VARCHAR, cdefine4 VARCHAR, cdefine5 VARCHAR,
    cdefine6 VARCHAR, cdefine7 VARCHAR, cdefine8 VARCHAR, cdefine9 VARCHAR, cdefine10 VARCHAR,
    cdefine11 VARCHAR, cdefine12 VARCHAR, cdefine13 VARCHAR, cdefine14 VARCHAR, cdefine15 VARCHAR,
    cdefine16 VARCHAR,
    cfree1 VARCHAR, cfree2 VARCHAR, cfree3 VARCHAR, cfree4 VARCHAR, cfree5 VARCHAR,
    cfree6 VARCHAR, cfree7 VARCHAR, cfree8 VARCHAR, cfree9 VARCHAR, cfree10 VARCHAR,
    cdefine22 VARCHAR, cdefine23 VARCHAR, cdefine24 VARCHAR, cdefine25 VARCHAR, cdefine26 VARCHAR,
    cdefine27 VARCHAR, cdefine28 VARCHAR, cdefine29 VARCHAR, cdefine30 VARCHAR, cdefine31 VARCHAR,
    cdefine32 VARCHAR, cdefine33 VARCHAR, cdefine34 VARCHAR, cdefine35 VARCHAR, cdefine36 VARCHAR,
    cdefine37 VARCHAR,
    citem_class VARCHAR COLLATE NOCASE,
    citemcode VARCHAR COLLATE NOCASE,
    citemname VARCHAR,
    pcost NUMERIC,
    pprice NUMERIC,
    tcost NUMERIC,
    tprice NUMERIC,
    cbs VARCHAR,
    autoid INTEGER,
    bhxts VARCHAR
);
)sql";

// Open supply and demand per user, filled by qv_plenmorSum and qv_plenmorSumW.
constexpr const char* kOpenSupplyDemand = R"sql(
CREATE TABLE qv_Tempin (
    cuser VARCHAR COLLATE NOCASE,
    cinvcode VARCHAR COLLATE NOCASE,
    cqgcode VARCHAR COLLATE NOCASE,
    iqgquantity NUMERIC,
    irkquantity NUMERIC
);

CREATE TABLE qv_Tempout (
    cuser VARCHAR COLLATE NOCASE,
    cinvcode VARCHAR COLLATE NOCASE,
    ipfquantity NUMERIC,
    ickquantity NUMERIC
);
)sql";

// Requisition generation log (names ours; seven columns in this order), the table the
// issuing save check empties, and the log of the receipt procedure (ours).
constexpr const char* kLogs = R"sql(
CREATE TABLE qv_makepuVouch (
    cmaketime DATETIME,
    cmaker VARCHAR,
    cpcode VARCHAR,
    cpautoid INTEGER,
    csourcekey1 VARCHAR,
    csourcekey2 VARCHAR,
    cquantity VARCHAR
);

CREATE TABLE QV_DataTemp (
    ctext VARCHAR
);

CREATE TABLE qv_receiptoccupy (
    rdsautoid INTEGER NOT NULL,
    qvautoid INTEGER NOT NULL,
    cinvcode VARCHAR COLLATE NOCASE,
    cwhcode VARCHAR COLLATE NOCASE,
    iquantity NUMERIC,
    iwhmode INTEGER,
    irow INTEGER PRIMARY KEY                 -- explicit row key: rows are read in the order they came
);
CREATE INDEX IX_qv_receiptoccupy_rdsautoid ON qv_receiptoccupy (rdsautoid);
)sql";

// The balance's work tables by user and item (qv_current's item is aa).
constexpr const char* kWorkIndexes = R"sql(
CREATE INDEX IX_qv_current_cuser_aa ON qv_current (cuser, aa);
CREATE INDEX IX_qv_matter_cuser_cinvcode ON qv_matter (cuser, cinvcode);
CREATE INDEX IX_qv_Tempin_cuser_cinvcode ON qv_Tempin (cuser, cinvcode);
CREATE INDEX IX_qv_Tempout_cuser_cinvcode ON qv_Tempout (cuser, cinvcode);
)sql";

// The same tables by user alone, where codes are of a type that folds both codes it compares: an
// index over the item too folded two codes at every comparison, and writing the thirty thousand
// rows of a large balance cost twice what writing them without an index does. Every read of these
// tables there takes all of a user's rows.
constexpr const char* kWorkIndexesByUser = R"sql(
CREATE INDEX IF NOT EXISTS IX_qv_current_cuser ON qv_current (cuser);
CREATE INDEX IF NOT EXISTS IX_qv_matter_cuser ON qv_matter (cuser);
CREATE INDEX IF NOT EXISTS IX_qv_Tempin_cuser ON qv_Tempin (cuser);
CREATE INDEX IF NOT EXISTS IX_qv_Tempout_cuser ON qv_Tempout (cuser);
)sql";

// Where codes fold per value, the same tables' user key as plain text: every statement gives the
// user as the login registered him, and an index that folds both keys it compares made writing a
// large balance's rows cost three times what writing them does.
constexpr const char* kPlainUserKeys = R"sql(
ALTER TABLE qv_current ALTER COLUMN cuser TYPE varchar;
ALTER TABLE qv_matter ALTER COLUMN cuser TYPE varchar;
ALTER TABLE qv_Tempin ALTER COLUMN cuser TYPE varchar;
ALTER TABLE qv_Tempout ALTER COLUMN cuser TYPE varchar;
)sql";

}  // namespace

void CreateWorkTables(suite::Connection& conn) {
    conn.ExecuteScript(kCurrent);
    conn.ExecuteScript(kMatter);
    conn.ExecuteScript(kOpenSupplyDemand);
    conn.ExecuteScript(kLogs);
    conn.ExecuteScript(conn.Can().foldsCodesPerValue ? kWorkIndexesByUser : kWorkIndexes);
    KeyServerWorkTablesByPlainUser(conn);
}

void KeyServerWorkTablesByPlainUser(suite::Connection& conn) {
    if (conn.Can().foldsCodesPerValue) conn.ExecuteScript(kPlainUserKeys);
}

void IndexServerWorkTablesByUser(suite::Connection& conn) {
    if (!conn.Can().foldsCodesPerValue) return;
    conn.ExecuteScript(
        "DROP INDEX IF EXISTS IX_qv_current_cuser_aa; DROP INDEX IF EXISTS IX_qv_matter_cuser_cinvcode;"
        " DROP INDEX IF EXISTS IX_qv_Tempin_cuser_cinvcode; DROP INDEX IF EXISTS IX_qv_Tempout_cuser_cinvcode;");
    conn.ExecuteScript(kWorkIndexesByUser);
}

}  // namespace db::schema_detail
