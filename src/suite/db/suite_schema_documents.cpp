// Suite tables and views of the account database that hold documents of the stock, purchasing
// and equipment modules with the indexes of
// the queries. The views carry exactly the columns the statements use, so that the tracking
// statements' unqualified names stay unique.
#include "suite/db/suite_schema.h"

namespace suite::suite_schema_detail {
namespace {

// Current stock, its view for the balance (no bInvBatch), material requisitions and their view.
constexpr const char* kStock = R"sql(
CREATE TABLE CurrentStock (
    AutoID INTEGER PRIMARY KEY,   -- ours
    cWhCode VARCHAR(10) COLLATE NOCASE,
    cInvCode VARCHAR(60) COLLATE NOCASE,
    cBatch VARCHAR(60),           -- ours
    iQuantity NUMERIC,
    iNum NUMERIC,                 -- ours: pieces
    fStopQuantity NUMERIC,
    fInQuantity NUMERIC,
    fOutQuantity NUMERIC,
    bStopFlag BOOLEAN,
    bGSPStop BOOLEAN,
    isotype INTEGER,
    isodid VARCHAR(40)
);
CREATE INDEX IX_CurrentStock_inv_wh ON CurrentStock (cInvCode, cWhCode);

CREATE VIEW v_CurrentStock AS
SELECT cInvCode AS cinvcode, cWhCode AS cwhcode, iQuantity, fStopQuantity, fInQuantity,
       fOutQuantity, bStopFlag, bGSPStop
FROM CurrentStock;

CREATE TABLE MaterialAppVouch (
    id INTEGER NOT NULL PRIMARY KEY,
    ccode VARCHAR(30) COLLATE NOCASE,
    ddate DATE,
    vt_id INTEGER,
    cdepcode VARCHAR(12) COLLATE NOCASE,
    cpersoncode VARCHAR(20) COLLATE NOCASE,
    crdcode VARCHAR(5) COLLATE NOCASE,
    citem_class VARCHAR(2) COLLATE NOCASE,
    citemcode VARCHAR(20) COLLATE NOCASE,
    cpacode VARCHAR(20) COLLATE NOCASE,
    cexch_name VARCHAR(8),
    cexch_code VARCHAR(8) COLLATE NOCASE,
    iexchrate NUMERIC,
    darvdate DATE,
    cmemo VARCHAR(255),           -- ours
    cmaker VARCHAR(20),
    dnmaketime DATETIME,
    cmodifyperson VARCHAR(20),
    chandler VARCHAR(20),         -- ours: verifier, set and cleared by the host
    dveridate DATE,               -- ours
    cdefine1 TEXT, cdefine2 TEXT, cdefine3 TEXT, cdefine4 DATE, cdefine5 NUMERIC, cdefine6 DATE,
    cdefine7 NUMERIC, cdefine8 TEXT, cdefine9 TEXT, cdefine10 TEXT, cdefine11 TEXT, cdefine12 TEXT,
    cdefine13 TEXT, cdefine14 TEXT, cdefine15 NUMERIC, cdefine16 NUMERIC
);

CREATE TABLE MaterialAppVouchs (
    autoid INTEGER NOT NULL PRIMARY KEY,
    id INTEGER NOT NULL,
    cinvcode VARCHAR(60) COLLATE NOCASE,
    cwhcode VARCHAR(10) COLLATE NOCASE,
    iquantity NUMERIC,
    inum NUMERIC,
    cassunit VARCHAR(35) COLLATE NOCASE,
    iinvexchrate NUMERIC,
    cbatch VARCHAR(60),
    dduedate DATE,
    cmassunit INTEGER,
    citem_class VARCHAR(2) COLLATE NOCASE,
    citemcode VARCHAR(20) COLLATE NOCASE,
    cfree1 VARCHAR(20), cfree2 VARCHAR(20), cfree3 VARCHAR(20), cfree4 VARCHAR(20), cfree5 VARCHAR(20),
    cfree6 VARCHAR(20), cfree7 VARCHAR(20), cfree8 VARCHAR(20), cfree9 VARCHAR(20), cfree10 VARCHAR(20),
    cdefine22 TEXT, cdefine23 TEXT, cdefine24 TEXT, cdefine25 TEXT, cdefine26 NUMERIC,
    cdefine27 NUMERIC, cdefine28 TEXT, cdefine29 VARCHAR(120), cdefine30 VARCHAR(120), cdefine31 TEXT,
    cdefine32 TEXT, cdefine33 TEXT, cdefine34 NUMERIC, cdefine35 NUMERIC, cdefine36 DATE,
    cdefine37 DATE
);
CREATE INDEX IX_MaterialAppVouchs_id ON MaterialAppVouchs (id);
CREATE INDEX IX_MaterialAppVouchs_cdefine30 ON MaterialAppVouchs (cdefine30);
CREATE INDEX IX_MaterialAppVouchs_cdefine29_30 ON MaterialAppVouchs (cdefine29, cdefine30);

CREATE VIEW kcmaterialapplist AS
SELECT h.id, h.ccode, h.ddate, s.autoid, s.cinvcode, s.iquantity, s.cdefine29, s.cdefine30
FROM MaterialAppVouch h
JOIN MaterialAppVouchs s ON s.id = h.id;
)sql";

// Stock documents: material outbound ('11') and purchase receipts ('01') share one store;
// the tracking views select from it by voucher type.
constexpr const char* kStockDocuments = R"sql(
CREATE TABLE rdrecord (
    id INTEGER NOT NULL PRIMARY KEY,
    ccode VARCHAR(30) COLLATE NOCASE,
    ddate DATE,
    cvouchtype VARCHAR(2) COLLATE NOCASE,
    vt_id INTEGER,
    cwhcode VARCHAR(10) COLLATE NOCASE,
    cdepcode VARCHAR(12) COLLATE NOCASE,
    cpersoncode VARCHAR(20) COLLATE NOCASE,  -- ours
    crdcode VARCHAR(5) COLLATE NOCASE,       -- ours
    cbuscode VARCHAR(30) COLLATE NOCASE,
    cordercode VARCHAR(30) COLLATE NOCASE,
    citem_class VARCHAR(2) COLLATE NOCASE,   -- ours
    citemcode VARCHAR(20) COLLATE NOCASE,    -- ours
    cmemo VARCHAR(255),           -- ours
    cmaker VARCHAR(20),           -- ours
    dnmaketime DATETIME,          -- ours
    cmodifyperson VARCHAR(20),
    chandler VARCHAR(20),         -- ours: verifier, set and cleared by the host
    dveridate DATE,               -- ours
    cdefine1 TEXT, cdefine2 TEXT, cdefine3 TEXT, cdefine4 DATE, cdefine5 NUMERIC, cdefine6 DATE,
    cdefine7 NUMERIC, cdefine8 TEXT, cdefine9 TEXT, cdefine10 TEXT, cdefine11 TEXT, cdefine12 TEXT,
    cdefine13 TEXT, cdefine14 TEXT, cdefine15 NUMERIC, cdefine16 NUMERIC
);
CREATE INDEX IX_rdrecord_cvouchtype ON rdrecord (cvouchtype);

CREATE TABLE rdrecords (
    autoid INTEGER NOT NULL PRIMARY KEY,
    id INTEGER NOT NULL,
    cinvcode VARCHAR(60) COLLATE NOCASE,
    iquantity NUMERIC,
    inum NUMERIC,
    cassunit VARCHAR(35) COLLATE NOCASE,
    iinvexchrate NUMERIC,
    cbatch VARCHAR(60),
    dmadedate DATE,
    dvdate DATE,
    cmassunit INTEGER,
    imassdate INTEGER,
    citem_class VARCHAR(2) COLLATE NOCASE,
    citemcode VARCHAR(20) COLLATE NOCASE,
    iposid INTEGER,
    cfree1 VARCHAR(20), cfree2 VARCHAR(20), cfree3 VARCHAR(20), cfree4 VARCHAR(20), cfree5 VARCHAR(20),
    cfree6 VARCHAR(20), cfree7 VARCHAR(20), cfree8 VARCHAR(20), cfree9 VARCHAR(20), cfree10 VARCHAR(20),
    cdefine22 TEXT, cdefine23 TEXT, cdefine24 TEXT, cdefine25 TEXT, cdefine26 NUMERIC,
    cdefine27 NUMERIC, cdefine28 TEXT, cdefine29 VARCHAR(120), cdefine30 VARCHAR(120), cdefine31 TEXT,
    cdefine32 TEXT, cdefine33 TEXT, cdefine34 NUMERIC, cdefine35 NUMERIC, cdefine36 DATE,
    cdefine37 DATE
);
CREATE INDEX IX_rdrecords_id ON rdrecords (id);
CREATE INDEX IX_rdrecords_cdefine30 ON rdrecords (cdefine30);
CREATE INDEX IX_rdrecords_cdefine29_30 ON rdrecords (cdefine29, cdefine30);
CREATE INDEX IX_rdrecords_iposid ON rdrecords (iposid);

CREATE VIEW RecordOutQ AS
SELECT id, ddate, ccode, cbuscode FROM rdrecord WHERE cvouchtype = '11';

CREATE VIEW RecordOutsQ AS
SELECT s.id, s.autoid, s.cinvcode, s.iquantity, s.cdefine29, s.cdefine30
FROM rdrecords s
JOIN rdrecord h ON h.id = s.id
WHERE h.cvouchtype = '11';

CREATE VIEW zpurRkdList AS
SELECT h.ddate, h.ccode, s.iquantity, h.cordercode, s.iposid, s.cinvcode
FROM rdrecord h
JOIN rdrecords s ON s.id = h.id
WHERE h.cvouchtype = '01';
)sql";

// Purchase requisitions (written by requisition generation), orders, arrivals, contracts.
constexpr const char* kPurchasing = R"sql(
CREATE TABLE pu_appvouch (
    ID INTEGER NOT NULL PRIMARY KEY,
    iVTid INTEGER,
    cCode VARCHAR(30) COLLATE NOCASE,
    dDate DATE,
    cDepCode VARCHAR(12) COLLATE NOCASE,
    cPersonCode VARCHAR(20) COLLATE NOCASE,
    cPTCode VARCHAR(2) COLLATE NOCASE,
    cBusType VARCHAR(8),
    cMaker VARCHAR(20),
    cVerifier VARCHAR(20),
    cCloser VARCHAR(20),
    cMemo VARCHAR(255),
    cLocker VARCHAR(20),
    iverifystateex INTEGER,
    ireturncount INTEGER,
    IsWfControlled INTEGER,
    cMakeTime DATETIME,
    cModifyTime DATETIME,
    cAuditTime DATETIME,
    cAuditDate DATE,
    cModifyDate DATE,
    cReviser VARCHAR(20),
    cDefine1 TEXT, cDefine2 TEXT, cDefine3 TEXT, cDefine4 DATE, cDefine5 NUMERIC, cDefine6 DATE,
    cDefine7 NUMERIC, cDefine8 TEXT, cDefine9 TEXT, cDefine10 TEXT, cDefine11 TEXT, cDefine12 TEXT,
    cDefine13 TEXT, cDefine14 TEXT, cDefine15 NUMERIC, cDefine16 NUMERIC
);
CREATE INDEX IX_pu_appvouch_cCode ON pu_appvouch (cCode);

CREATE TABLE pu_appvouchs (
    ID INTEGER NOT NULL,
    AutoID INTEGER NOT NULL PRIMARY KEY,
    cVenCode VARCHAR(20) COLLATE NOCASE,
    cInvCode VARCHAR(60) COLLATE NOCASE,
    fQuantity NUMERIC,
    fUnitPrice NUMERIC,
    iPerTaxRate NUMERIC,
    fTaxPrice NUMERIC,
    fMoney NUMERIC,
    dRequirDate DATE,
    dArriveDate DATE,
    iReceivedQTY NUMERIC,
    bTaxCost BOOLEAN,
    iReceivedNum NUMERIC,
    fnum NUMERIC,
    cexch_name VARCHAR(8),
    iexchrate NUMERIC,
    cdepcodeexec VARCHAR(12) COLLATE NOCASE,
    cpersoncodeexec VARCHAR(20) COLLATE NOCASE,
    citem_class VARCHAR(2) COLLATE NOCASE,
    citemcode VARCHAR(20) COLLATE NOCASE,
    citemname VARCHAR(255),
    cunitid VARCHAR(35) COLLATE NOCASE,
    cfree1 VARCHAR(20), cfree2 VARCHAR(20), cfree3 VARCHAR(20), cfree4 VARCHAR(20), cfree5 VARCHAR(20),
    cfree6 VARCHAR(20), cfree7 VARCHAR(20), cfree8 VARCHAR(20), cfree9 VARCHAR(20), cfree10 VARCHAR(20),
    cDefine22 TEXT, cDefine23 TEXT, cDefine24 TEXT, cDefine25 TEXT, cDefine26 NUMERIC,
    cDefine27 NUMERIC, cDefine28 TEXT, cDefine29 TEXT, cDefine30 TEXT, cDefine31 TEXT,
    cDefine32 TEXT, cDefine33 TEXT, cDefine34 NUMERIC, cDefine35 NUMERIC, cDefine36 DATE,
    cDefine37 DATE,
    cbCloser VARCHAR(20)
);
CREATE INDEX IX_pu_appvouchs_ID ON pu_appvouchs (ID);
CREATE INDEX IX_pu_appvouchs_cInvCode ON pu_appvouchs (cInvCode);

CREATE VIEW pu_AppHead AS
SELECT ID AS id, dDate AS ddate, cCode AS ccode FROM pu_appvouch;

CREATE VIEW pu_AppBody AS
SELECT ID AS id, AutoID AS autoid, cInvCode AS cinvcode, fQuantity AS fquantity FROM pu_appvouchs;

CREATE TABLE zpurpoheader (
    poid INTEGER NOT NULL PRIMARY KEY,
    cpoid VARCHAR(30) COLLATE NOCASE,
    dpodate DATE
);

CREATE TABLE zpurpotail (
    id INTEGER NOT NULL PRIMARY KEY,
    poid INTEGER NOT NULL,
    cinvcode VARCHAR(60) COLLATE NOCASE,
    iquantity NUMERIC,
    iappids INTEGER,
    cupsocode VARCHAR(30) COLLATE NOCASE
);
CREATE INDEX IX_zpurpotail_poid ON zpurpotail (poid);
CREATE INDEX IX_zpurpotail_iappids ON zpurpotail (iappids);

CREATE TABLE pu_ArrHead (
    id INTEGER NOT NULL PRIMARY KEY,
    ddate DATE,
    ccode VARCHAR(30) COLLATE NOCASE
);

CREATE TABLE pu_ArrBody (
    id INTEGER NOT NULL,
    cinvcode VARCHAR(60) COLLATE NOCASE,
    fvalidquantity NUMERIC,
    cordercode VARCHAR(30) COLLATE NOCASE,
    iposid INTEGER
);
CREATE INDEX IX_pu_ArrBody_id ON pu_ArrBody (id);
CREATE INDEX IX_pu_ArrBody_iposid ON pu_ArrBody (iposid);

CREATE TABLE CM_Contract_Item_B (
    strContractID VARCHAR(30) COLLATE NOCASE,
    dblquantity NUMERIC,
    cappcode VARCHAR(30) COLLATE NOCASE,
    strInvoiceID VARCHAR(60) COLLATE NOCASE,
    iappids INTEGER
);
CREATE INDEX IX_CM_Contract_Item_B_iappids ON CM_Contract_Item_B (iappids);
)sql";

// Equipment work plans and their spare-part lines, in the equipment module's exact case.
// cChecker and cworkdep exist only in EQ_QWorkPlan. The further header columns
// are those the filter "作业计划明细表" names (ours).
constexpr const char* kEquipment = R"sql(
CREATE TABLE EQ_QWorkPlan (
    cplancode VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
    dplandate DATE,
    cChecker VARCHAR(20),
    cworkdep VARCHAR(12) COLLATE NOCASE,
    cobj_p VARCHAR(60),
    cobj_e VARCHAR(60),
    clbcode VARCHAR(20) COLLATE NOCASE,
    cworkgrpcode VARCHAR(20) COLLATE NOCASE,
    ctroublecode VARCHAR(20) COLLATE NOCASE,
    cshowinfo VARCHAR(255),
    intplanstate INTEGER,
    cmaker VARCHAR(20),
    cbatch VARCHAR(60),
    cDefine1 TEXT, cDefine2 TEXT, cDefine3 TEXT, cDefine4 DATE, cDefine5 NUMERIC, cDefine6 DATE,
    cDefine7 NUMERIC, cDefine8 TEXT, cDefine9 TEXT, cDefine10 TEXT, cDefine11 TEXT, cDefine12 TEXT,
    cDefine13 TEXT, cDefine14 TEXT, cDefine15 NUMERIC, cDefine16 NUMERIC
);

CREATE TABLE EQ_QPlanInventory (
    AutoID INTEGER NOT NULL PRIMARY KEY,
    cBillCode VARCHAR(30) COLLATE NOCASE,
    cInvCode VARCHAR(60) COLLATE NOCASE,
    cInvName VARCHAR(255) COLLATE NOCASE,
    cInvStd VARCHAR(255),
    cJldwName VARCHAR(60) COLLATE NOCASE,
    fValue NUMERIC,
    fPrice NUMERIC,
    fMoney NUMERIC,
    cWhCode VARCHAR(10) COLLATE NOCASE,
    cWhName VARCHAR(60) COLLATE NOCASE,
    cDefine22 TEXT, cDefine23 TEXT, cDefine24 TEXT, cDefine25 TEXT, cDefine26 NUMERIC,
    cDefine27 NUMERIC, cDefine28 TEXT, cDefine29 TEXT, cDefine30 TEXT, cDefine31 TEXT,
    cDefine32 TEXT, cDefine33 TEXT, cDefine34 NUMERIC, cDefine35 NUMERIC, cDefine36 DATE,
    cDefine37 DATE,
    cInvDefine1 VARCHAR(20), cInvDefine2 VARCHAR(20), cInvDefine3 VARCHAR(20), cInvDefine4 VARCHAR(60),
    cInvDefine5 VARCHAR(60), cInvDefine6 VARCHAR(60), cInvDefine7 VARCHAR(120), cInvDefine8 VARCHAR(120),
    cInvDefine9 VARCHAR(120), cInvDefine10 VARCHAR(120), cInvDefine11 VARCHAR(120), cInvDefine12 VARCHAR(120),
    cInvDefine13 VARCHAR(120), cInvDefine14 VARCHAR(120), cInvDefine15 VARCHAR(120), cInvDefine16 VARCHAR(120)
);
CREATE INDEX IX_EQ_QPlanInventory_cBillCode ON EQ_QPlanInventory (cBillCode);
)sql";

}  // namespace

// Creates the document tables, their indexes and views on the caller's connection. The views read
// just the tables of their own script, and no statement names a base-data table, so the four calls
// depend neither on each other's order nor on CreateBaseDataObjects having run. Codes such as
// cinvcode or cwhcode are therefore not checked on insert. Headers and lines are likewise tied by
// matching values without foreign keys: code that deletes a header must delete its lines as well,
// or they stay behind. As with the base data, there is no IF NOT EXISTS, so existing objects make
// the run fail.
void CreateDocumentObjects(Connection& conn) {
    // The index on (cInvCode, cWhCode) is not unique: an item can have several stock rows in one
    // warehouse, for example one per batch. v_CurrentStock neither groups them nor shows cBatch,
    // so batches of 30 and 20 come out as two rows and a balance has to sum them to 50; with two
    // batches of 30, a DISTINCT would lose one. In MaterialAppVouchs, cdefine30 has its own index
    // besides (cdefine29, cdefine30), because a search on cdefine30 alone cannot seek on the
    // second column of the pair. Both compare case-sensitively, unlike cinvcode.
    conn.ExecuteScript(kStock);
    // The voucher type stands on the header alone, so the views that return lines must join
    // rdrecord to filter them. Take header 7 of type '11' with two lines and header 8 of type '01'
    // with one: RecordOutQ returns one row, RecordOutsQ two and zpurRkdList one. A header without
    // lines still shows in RecordOutQ but not in the joined views, and a line without a header
    // shows in none. Another type, or NULL, is stored but appears in no view. Both types share the
    // id key, so a receipt and an outbound document cannot use the same id.
    conn.ExecuteScript(kStockDocuments);
    // In pu_appvouchs the key is AutoID; ID repeats on each line of one requisition and joins to
    // pu_appvouch.ID. pu_AppHead and pu_AppBody have no filter, so requisitions with cCloser or
    // cVerifier set or empty all pass through, and a query that cares must read those columns from
    // the tables. iappids is indexed but not unique in zpurpotail and CM_Contract_Item_B: one
    // value may stand on two order lines of 60 and 40, so a lookup has to expect several rows and
    // add them to 100. pu_ArrBody has no key of its own, so identical arrival lines can coexist.
    conn.ExecuteScript(kPurchasing);
    // Work plans are keyed by a text code instead of a number, and their lines carry it in
    // cBillCode. Both columns ignore ASCII case, so 'zy-001' finds the lines of 'ZY-001'. Changing
    // a plan's code does not change its lines; both must be updated together or the lines lose
    // their plan. The lines hold their own copies of item name, specification, unit name,
    // warehouse name and cInvDefine1 to cInvDefine16, so a later change in inventory or warehouse
    // does not reach them. fMoney is a stored column, not computed from fValue and fPrice, so
    // whoever changes one of these must write the others as needed.
    conn.ExecuteScript(kEquipment);
}

}  // namespace suite::suite_schema_detail
