// Objects of the attached schemas: the system database hxsystem, the workflow database q9workflow and the account's metadata
// database hxmeta_<acc>. Objects are created as schema.table; the connection attaches the files.
#include <string>

#include "suite/db/suite_schema.h"

namespace suite::suite_schema_detail {
namespace {

// An index carries the schema before its own name and not after ON, because the embedded engine
// looks for the table in the index's schema and does not accept a qualified name there. Periods
// are unique by account, year and number. The index on claimed rights is not unique, so the table
// accepts several rows for one right. irow is filled by the embedded engine when an insert leaves
// it out. User ids compare without regard to case, so "Abc" and "ABC" are one key. cgrantee takes
// user and role ids alike, and the row does not say which it holds.
constexpr const char* kSystem = R"sql(
CREATE TABLE hxsystem.ky_version (
    iver VARCHAR(20)
);

CREATE TABLE hxsystem.ky_period (
    cacc_id VARCHAR(3) COLLATE NOCASE NOT NULL,
    iyear INTEGER NOT NULL,
    iid INTEGER NOT NULL,
    dbegin DATE NOT NULL,
    dend DATE NOT NULL
);
CREATE UNIQUE INDEX hxsystem.IX_ky_period_acc_year_id ON ky_period (cacc_id, iyear, iid);

-- Function-task claims: one row per claimed right of an account and year.
CREATE TABLE hxsystem.ky_Task_Common (
    cacc_id VARCHAR(3) COLLATE NOCASE NOT NULL,
    iyear INTEGER NOT NULL,
    cauth_id VARCHAR(50) COLLATE NOCASE NOT NULL,
    cstation VARCHAR(60) COLLATE NOCASE,     -- work station holding the right
    csession VARCHAR(40) COLLATE NOCASE,     -- ours: session key of the holder
    cuser VARCHAR(20) COLLATE NOCASE,        -- ours: user id of the holder
    dclaimtime DATETIME,                     -- ours
    chost VARCHAR(255),                      -- ours: host and process of the holding session
    ipid INTEGER,
    dlease DATETIME,                         -- ours: the claim lapses after this (UTC)
    irow INTEGER PRIMARY KEY                 -- explicit row key: rows are read in the order they came
);
CREATE INDEX hxsystem.IX_ky_Task_Common_right ON ky_Task_Common (cacc_id, iyear, cauth_id);
CREATE INDEX hxsystem.IX_ky_Task_Common_session ON ky_Task_Common (csession);

-- The suite's users; an administrator (badmin 1) may run every function.
CREATE TABLE hxsystem.ky_user (
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cuser_name VARCHAR(40),
    badmin INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE hxsystem.ky_user_role (
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    crole_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cuser_id, crole_id)
);
-- Function rights (right ids such as "ST093302") granted to a user or to a role.
CREATE TABLE hxsystem.ky_function_right (
    cgrantee VARCHAR(20) COLLATE NOCASE NOT NULL,
    cauth_id VARCHAR(50) COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cgrantee, cauth_id)
);
)sql";

// No table here has a primary key or a unique index, so repeated rows are accepted and a writer
// that needs one row must see to it. Years are text of four characters, while hxsystem keeps iyear
// as an integer; a comparison between the two needs a cast on the server, which has no equality
// between varchar and integer. dtime is text too, its 19 characters just enough for a form like
// 2024-01-31 08:30:00. The index on table_task begins with the account, so it serves lookups by
// account, or by account and voucher, but not by voucher alone.
constexpr const char* kWorkflow = R"sql(
CREATE TABLE q9workflow.Table_WorkFlowRelease (
    cbizobjectid VARCHAR(20) COLLATE NOCASE,
    cacc_id VARCHAR(3) COLLATE NOCASE,
    cyear VARCHAR(4),
    status INTEGER,               -- 0 released
    PDID VARCHAR(40) COLLATE NOCASE,
    bModifyBizData BOOLEAN
);

CREATE TABLE q9workflow.Table_WorkFlowReleaseHistory (
    PDID VARCHAR(40) COLLATE NOCASE,
    bModifyBizData BOOLEAN
);

CREATE TABLE q9workflow.WF_ActiveFlow (
    PDID VARCHAR(40) COLLATE NOCASE,
    cYear VARCHAR(4),
    cAcc_Id VARCHAR(3) COLLATE NOCASE,
    VoucherCode VARCHAR(30) COLLATE NOCASE,
    voucherid VARCHAR(30) COLLATE NOCASE,
    VoucherType VARCHAR(20) COLLATE NOCASE
);

CREATE TABLE q9workflow.table_task (
    cuserid VARCHAR(20) COLLATE NOCASE,     -- person number of the approver
    taskyear VARCHAR(4),
    caccountid VARCHAR(3) COLLATE NOCASE,
    ctk_state INTEGER,            -- 0 open
    cvoucherid VARCHAR(30) COLLATE NOCASE,
    cVoucherType VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX q9workflow.IX_table_task_acc_voucher ON table_task (caccountid, cvoucherid);

-- Ours: every step a voucher took in its flow, for the examine-and-approve component.
CREATE TABLE q9workflow.WF_AuditHistory (
    cAcc_Id VARCHAR(3) COLLATE NOCASE,
    cYear VARCHAR(4),
    voucherid VARCHAR(30) COLLATE NOCASE,
    VoucherType VARCHAR(20) COLLATE NOCASE,
    iStep INTEGER,
    cuserid VARCHAR(20) COLLATE NOCASE,
    cusername VARCHAR(40),
    caction VARCHAR(20),
    dtime VARCHAR(19)
);

-- Ours: who gets a task when a voucher enters a released flow.
CREATE TABLE q9workflow.WF_FlowApprover (
    PDID VARCHAR(40) COLLATE NOCASE NOT NULL,
    cpsn_num VARCHAR(20) COLLATE NOCASE NOT NULL
);
)sql";

// {meta} becomes the metadata schema of the connection ("hxmeta_" + account id).
constexpr const char* kMeta = R"sql(
CREATE TABLE {meta}.AA_CustomerButton (
    cButtonID VARCHAR(40),
    cButtonKey VARCHAR(50) COLLATE NOCASE,
    cButtonType VARCHAR(20),
    cProjectNO VARCHAR(20),
    cFormKey VARCHAR(50),
    cVoucherKey VARCHAR(20) COLLATE NOCASE,
    cKeyBefore VARCHAR(50),
    iOrder INTEGER,
    cGroup VARCHAR(20),
    cCustomerObjectName VARCHAR(100),
    cCaption VARCHAR(60),
    cLocaleID VARCHAR(10),
    cImage VARCHAR(50),
    cToolTip VARCHAR(100),
    cHotKey VARCHAR(20),
    bInneralCommand BOOLEAN,
    cVariant VARCHAR(50),
    cVisibleAsKey VARCHAR(50),
    cEnableAsKey VARCHAR(50)
);
)sql";

}  // namespace

// The system and workflow scripts carry fixed schema names and run as they stand; only the
// metadata schema differs by account and is filled in first. The schemas must be there beforehand,
// because the scripts create only tables and indexes in them. None of the statements says IF NOT
// EXISTS, so running this again over existing objects fails.
void CreateAttachedObjects(Connection& conn) {
    conn.ExecuteScript(kSystem);
    conn.ExecuteScript(kWorkflow);
    std::string meta = kMeta;
    const std::string placeholder = "{meta}";
    // Replaces the first {meta} only, which is enough while kMeta holds one; a second table in
    // that script would need a loop here. Without the placeholder, find would give npos and
    // replace would throw std::out_of_range. For account 001 the table becomes
    // hxmeta_001.AA_CustomerButton.
    meta.replace(meta.find(placeholder), placeholder.size(), conn.Parts().MetaSchema());
    conn.ExecuteScript(meta);
}

}  // namespace suite::suite_schema_detail
