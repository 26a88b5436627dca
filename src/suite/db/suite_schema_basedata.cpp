// Suite tables of the account database (main) that hold options and base data: options and
// set-up; items, classes, units; organisation; projects, user-defined items, pickers. Columns the
// module does not read but a person needs are marked "ours".
#include "suite/db/suite_schema.h"

namespace suite::suite_schema_detail {
namespace {

// Options (one row per sub-system and option id; the named rows VouchViewMode and
// iFloatRateRule carry their name in cid as well as in cName), the module's set-up marker,
// and the user-to-person link of the workflow.
constexpr const char* kOptions = R"sql(
CREATE TABLE accinformation (
    csysid VARCHAR(10) COLLATE NOCASE NOT NULL,
    cid VARCHAR(50) COLLATE NOCASE,
    cName VARCHAR(50) COLLATE NOCASE,
    cvalue VARCHAR,
    cCaption VARCHAR              -- ours: what the option means
);
CREATE UNIQUE INDEX IX_accinformation_sysid_id ON accinformation (csysid, cid);
CREATE INDEX IX_accinformation_sysid_name ON accinformation (csysid, cName);

CREATE TABLE ky_menu (
    cmenu_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    cmenu_name VARCHAR(60),       -- ours
    csub_id VARCHAR(2)            -- ours
);

CREATE TABLE UserHRPersonContro (
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    cpsn_num VARCHAR(20) COLLATE NOCASE NOT NULL
);
)sql";

// Items, classes and units. inventory carries no column of v_CurrentStock (bStopFlag, ...),
// no cwhname and no unit name (the entry rules join warehouse and computationunit unqualified).
constexpr const char* kItems = R"sql(
CREATE TABLE InventoryClass (
    cinvccode VARCHAR(12) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cinvcname VARCHAR(60) COLLATE NOCASE,
    iinvcgrade INTEGER,           -- ours: level in the class tree (1 = top)
    binvcend BOOLEAN
);

CREATE TABLE ComputationGroup (
    cgroupcode VARCHAR(35) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cgroupname VARCHAR(60) COLLATE NOCASE,  -- ours
    igrouptype INTEGER            -- 0 single unit, 1 fixed rate, 2 floating rate
);

CREATE TABLE ComputationUnit (
    ccomunitcode VARCHAR(35) COLLATE NOCASE NOT NULL PRIMARY KEY,
    ccomunitname VARCHAR(60) COLLATE NOCASE,
    cgroupcode VARCHAR(35) COLLATE NOCASE,
    inumber INTEGER,              -- 0 the group's main unit, 1 its (first) assist unit, 2 ...
    ichangrate NUMERIC            -- main-unit quantity of one of this unit
);

CREATE TABLE inventory (
    cinvcode VARCHAR(60) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cinvaddcode VARCHAR(255) COLLATE NOCASE,
    cinvname VARCHAR(255) COLLATE NOCASE,
    cinvstd VARCHAR(255),
    cinvccode VARCHAR(12) COLLATE NOCASE,
    ccomunitcode VARCHAR(35) COLLATE NOCASE,
    cgroupcode VARCHAR(35) COLLATE NOCASE,
    igrouptype INTEGER,
    cstcomunitcode VARCHAR(35) COLLATE NOCASE,
    csacomunitcode VARCHAR(35) COLLATE NOCASE,
    cpucomunitcode VARCHAR(35) COLLATE NOCASE,
    casscomunitcode VARCHAR(35) COLLATE NOCASE,
    ccacomunitcode VARCHAR(35) COLLATE NOCASE,
    cproductunit VARCHAR(35) COLLATE NOCASE,
    cshopunit VARCHAR(35) COLLATE NOCASE,
    cmassunit INTEGER,
    imassdate INTEGER,
    cdefwarehouse VARCHAR(10) COLLATE NOCASE,
    dsdate DATE,
    dEDate DATE,
    bpurchase BOOLEAN,
    bComsume BOOLEAN,
    bInvBatch BOOLEAN,
    iinvrcost NUMERIC,
    iinvncost NUMERIC,
    isafenum NUMERIC,
    fsupplymulti NUMERIC,
    fminsupply NUMERIC,
    itaxrate NUMERIC,
    iimptaxrate NUMERIC,
    cPurPersonCode VARCHAR(20) COLLATE NOCASE,
    fOutExcess NUMERIC,
    ccreateperson VARCHAR(20),
    cvaluetype VARCHAR(20),
    cinvdefine1 VARCHAR(20), cinvdefine2 VARCHAR(20), cinvdefine3 VARCHAR(20), cinvdefine4 VARCHAR(60),
    cinvdefine5 VARCHAR(60), cinvdefine6 VARCHAR(60), cinvdefine7 VARCHAR(120), cinvdefine8 VARCHAR(120),
    cinvdefine9 VARCHAR(120), cinvdefine10 VARCHAR(120), cinvdefine11 VARCHAR(120), cinvdefine12 VARCHAR(120),
    cinvdefine13 VARCHAR(120), cinvdefine14 VARCHAR(120), cinvdefine15 VARCHAR(120), cinvdefine16 VARCHAR(120)
);
CREATE INDEX IX_inventory_cinvccode ON inventory (cinvccode);

CREATE TABLE Inventory_sub (
    cinvsubcode VARCHAR(60) COLLATE NOCASE NOT NULL PRIMARY KEY
);

CREATE TABLE bas_part (
    partId INTEGER NOT NULL PRIMARY KEY,
    InvCode VARCHAR(60) COLLATE NOCASE,
    bVirtual BOOLEAN,
    iSurenessType INTEGER,
    SafeQty NUMERIC,
    MinQty NUMERIC,
    MulQty NUMERIC,
    FixQty NUMERIC
);
)sql";

// Departments, persons, purchasers, warehouses.
constexpr const char* kOrganisation = R"sql(
CREATE TABLE department (
    cdepcode VARCHAR(12) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cdepname VARCHAR(255) COLLATE NOCASE,
    idepgrade INTEGER,            -- ours: level in the department tree (1 = top)
    bdepend BOOLEAN,
    ddependdate DATE
);

CREATE TABLE person (
    cpersoncode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cpersonname VARCHAR(40) COLLATE NOCASE,
    cdepcode VARCHAR(12) COLLATE NOCASE,
    dpvaliddate DATE,
    dpinvaliddate DATE
);
CREATE INDEX IX_person_cdepcode ON person (cdepcode);

CREATE VIEW PersonEntity_Department AS
SELECT cpersoncode, cpersonname, cdepcode FROM person;

CREATE TABLE hr_hi_person (
    cpsn_num VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cpsn_name VARCHAR(40) COLLATE NOCASE,  -- ours
    rPersonType INTEGER           -- 10 = purchaser
);

CREATE TABLE warehouse (
    cwhcode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cwhname VARCHAR(60) COLLATE NOCASE,
    bmrp BOOLEAN
);
)sql";

// Project classes (the projects of a class: CreateProjectClassTable), user-defined item
// values and definitions, purchase types, business types.
constexpr const char* kDictionaries = R"sql(
CREATE TABLE fitem (
    citem_class VARCHAR(2) COLLATE NOCASE NOT NULL PRIMARY KEY,
    citem_name VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE UserDefine (
    cID INTEGER NOT NULL,         -- the user-defined item (UserDef.cID)
    cValue VARCHAR(120) COLLATE NOCASE,
    cAlias VARCHAR(120),
    cBarCode VARCHAR(120)
);
CREATE INDEX IX_UserDefine_cID ON UserDefine (cID);

CREATE TABLE UserDef (
    cID INTEGER NOT NULL PRIMARY KEY,
    cdicdbname VARCHAR(50) COLLATE NOCASE,  -- field name of the item ("cdefine22", "cfree1", ...)
    cItemName VARCHAR(60)         -- ours
);

CREATE TABLE UserDef_Base (
    cid INTEGER NOT NULL PRIMARY KEY,
    cdicdbname VARCHAR(50) COLLATE NOCASE,
    cclass VARCHAR(20),           -- '单据头', '单据体'
    ctype VARCHAR(10),            -- '文本', '数值', '日期'
    imaxlen INTEGER
);

CREATE TABLE UserDef_Lang (
    cid INTEGER NOT NULL,
    citemname VARCHAR(60),
    citemlang VARCHAR(60),
    localeid VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX IX_UserDef_Lang_cid ON UserDef_Lang (cid);

CREATE TABLE PurchaseType (
    cptcode VARCHAR(2) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cptname VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE VouchTypeDic (
    cvtchname VARCHAR(60) COLLATE NOCASE,
    cbtchname VARCHAR(60) COLLATE NOCASE
);
)sql";

}  // namespace

// Runs the four base-data scripts on the caller's connection. The CREATE statements have no IF NOT
// EXISTS, so the function suits a database that lacks these objects; on a second run CREATE TABLE
// accinformation already meets an existing table. No transaction is opened here, so whether a
// failure half-way keeps the earlier tables depends on the caller. The scripts do not refer to
// each other's tables and declare no foreign keys, so their order is free, but inside a script an
// index must follow its table.
void CreateBaseDataObjects(Connection& conn) {
    // The unique index on (csysid, cid) compares without regard to ASCII case, so 'VouchViewMode'
    // and 'vouchviewmode' cannot both exist for one csysid. Rows whose cid is NULL do not collide
    // with each other. The index on cName is not unique, so a lookup by name can find more than
    // one row. UserHRPersonContro has no key either: the same user and person pair can be stored
    // twice, and a join through it would then double its rows.
    conn.ExecuteScript(kOptions);
    // ichangrate converts towards the main unit: if a box has ichangrate 12 and the main unit is
    // the piece, 5 boxes are 5 * 12 = 60 pieces, and 30 pieces are 30 / 12 = 2.5 boxes. igrouptype
    // stands in both ComputationGroup and inventory with no constraint between them, so code that
    // changes one has to write the other too. In bas_part the key is partId and InvCode is not
    // unique, so one item can have several parts.
    conn.ExecuteScript(kItems);
    // PersonEntity_Department is a plain projection of person with no date filter, so somebody
    // whose dpinvaliddate has passed still appears in it; a query that needs valid persons must
    // read the dates from person itself. hr_hi_person has its own key, cpsn_num, which is also the
    // column UserHRPersonContro stores for a user. A person's cdepcode is not checked against
    // department, so an inner join between them drops persons with an unknown or NULL department.
    conn.ExecuteScript(kOrganisation);
    // UserDef has one row per cID, while UserDefine can hold many. If UserDef maps cID 20 to
    // "cfree1", the values to offer for cfree1 are the UserDefine rows with cID 20, perhaps three
    // of them. Neither UserDefine nor UserDef_Lang has a unique key, so repeated values, or two
    // texts for one cid and localeid, are accepted and the writer must prevent them.
    conn.ExecuteScript(kDictionaries);
}

}  // namespace suite::suite_schema_detail
