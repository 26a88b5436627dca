// Templates, cards and numbering counters and the
// template storage behind the template service, in the account
// database. Names of the suite_ tables are ours; each column says what it holds.
#include "suite/db/suite_schema.h"

namespace suite::suite_schema_detail {
namespace {

// The suite's template tables as the module reads them, and our template items and print data.
// VoucherTemplates_base is a view: one store gives every template's card.
constexpr const char* kTemplates = R"sql(
CREATE TABLE VoucherTemplates (
    VT_ID INTEGER NOT NULL PRIMARY KEY,
    VT_Name VARCHAR(60) COLLATE NOCASE,
    VT_CardNumber VARCHAR(10) COLLATE NOCASE,
    vt_templatemode INTEGER       -- 0 display, 1 print
);
CREATE INDEX IX_VoucherTemplates_card ON VoucherTemplates (VT_CardNumber, vt_templatemode);

CREATE VIEW VoucherTemplates_base AS
SELECT VT_ID, VT_CardNumber AS vt_cardnumber FROM VoucherTemplates;

CREATE TABLE Vouchers (
    CardNumber VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cCardName VARCHAR(60),
    AppName VARCHAR(20)
);

CREATE TABLE VoucherItems (
    cardnum VARCHAR(10) COLLATE NOCASE NOT NULL,
    cardsection VARCHAR(1) COLLATE NOCASE,  -- 't' header, 'b' body
    fieldname VARCHAR(50) COLLATE NOCASE,
    carditemname VARCHAR(60),
    coy INTEGER,                  -- order on the card
    cannotselect INTEGER          -- 1: not offered (computed or written by the module)
);
CREATE INDEX IX_VoucherItems_card ON VoucherItems (cardnum, cardsection);

-- Items of one template (GetTemplateData2): one row per header or body item.
CREATE TABLE suite_template_item (
    vt_id INTEGER NOT NULL,
    csection VARCHAR(1) COLLATE NOCASE NOT NULL,    -- 'T' header, 'B' body, 'F' printed under the body
    cfieldname VARCHAR(50) COLLATE NOCASE NOT NULL, -- item key (column of the voucher)
    ccaption VARCHAR(60),
    iorder INTEGER NOT NULL,
    cdatatype VARCHAR(1),         -- 'T' text, 'N' number, 'D' date, 'B' yes/no
    bvisible BOOLEAN NOT NULL,
    beditable BOOLEAN NOT NULL,
    brequired BOOLEAN NOT NULL,
    crefid VARCHAR(50) COLLATE NOCASE,  -- default standard reference ("inventory_AA", ...)
    csecondname VARCHAR(50),      -- partner item that receives the reference's name
    creffields VARCHAR(255),      -- user-defined reference: "table,field,card" ("UserDefine,cValue,7201")
    iwidth INTEGER,
    btotal BOOLEAN NOT NULL DEFAULT 0,  -- print templates: the column is summed in the total row
    PRIMARY KEY (vt_id, csection, cfieldname)
);

-- Print settings stored by SaveDeviceCapabilities, and a template's fixed print data (GetFixedData).
CREATE TABLE suite_template_print (
    vt_id INTEGER NOT NULL PRIMARY KEY,
    csettings TEXT
);

CREATE TABLE suite_template_fixed (
    vt_id INTEGER NOT NULL,
    iorder INTEGER NOT NULL,
    cname VARCHAR(50),
    ctext TEXT,
    PRIMARY KEY (vt_id, iorder)
);
)sql";

// The suite's numbering counters: one row per card and prefix text (cContent); the row of card
// "27" with cContent NULL belongs to requisition generation. The rules are suite_numbering_rule
// and suite_numbering_part (suite_schema_services.cpp).
constexpr const char* kNumbering = R"sql(
CREATE TABLE VoucherHistory (
    CardNumber VARCHAR(10) COLLATE NOCASE NOT NULL,
    cContent VARCHAR(120),
    cNumber VARCHAR(30),
    irow INTEGER PRIMARY KEY                 -- explicit row key: rows are read in the order they came
);
CREATE INDEX IX_VoucherHistory_card ON VoucherHistory (CardNumber, cContent);
)sql";

}  // namespace

void CreateTemplateObjects(Connection& conn) {
    conn.ExecuteScript(kTemplates);
    conn.ExecuteScript(kNumbering);
}

}  // namespace suite::suite_schema_detail
