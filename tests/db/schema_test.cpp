// Account set-up and the schema of the account: files, objects, seed rows, row
// versions, unique code indexes, case-insensitive codes. Each engine's catalogue is read in its
// own words; what it must hold is the same on both.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

#include "db/account_setup.h"
#include "suite/base/text.h"
#include "suite/db/database.h"
#include "support/plan_builder.h"
#include "support/quota_builder.h"
#include "support/temp_account.h"

namespace {

namespace fs = std::filesystem;

// Asked by the catalogue helpers and by the tests that apply to one engine alone. The embedded
// engine lists its objects in sqlite_master and the server in pg_class and information_schema, so
// no single catalogue query runs on both.
bool OnServer(const suite::Connection& db) { return db.GetDialect() == suite::Dialect::Server; }

using suite::Lower;

// The account's own schema is "main" on the embedded engine and "public" on the server.
std::string ServerSchema(const std::string& schema) { return schema == "main" ? "public" : schema; }

// Reads the rows to their end, so every query handed to it must give its column the alias "name".
// Duplicates collapse in the set, and a result without rows gives an empty set.
std::set<std::string> Names(suite::Recordset rs) {
    std::set<std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) names.insert(rs.Text("name"));
    return names;
}

// The objects of one type ("table", "view", "index") of a schema, in lower case.
std::set<std::string> ObjectNames(suite::Connection& db, const std::string& schema, const std::string& type) {
    // A schema name cannot be bound as a parameter, so it is joined into the text and has to be
    // one of the tests' own literals. The type is an ordinary value and is bound.
    if (!OnServer(db))
        return Names(db.Query("SELECT lower(name) AS name FROM " + schema + ".sqlite_master WHERE type = ?", {type}));
    // The letters are pg_class.relkind's: r for an ordinary table, v for a view, i for an index. A
    // type that is neither "table" nor "view" is looked up as an index.
    const char* kind = type == "table" ? "r" : type == "view" ? "v" : "i";
    return Names(db.Query("SELECT lower(c.relname) AS name FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                          " WHERE n.nspname = ? AND c.relkind = ?",
                          {ServerSchema(schema), std::string(kind)}));
}

// The tables of the account's own schema whose row versions a trigger keeps.
std::set<std::string> RowVersionedTables(suite::Connection& db) {
    // Here a table counts if it has a trigger of any name, so a trigger added for another purpose
    // would also bring its table into the set. DISTINCT is needed because a table with several
    // triggers has a row for each.
    if (!OnServer(db)) return Names(db.Query("SELECT DISTINCT lower(tbl_name) AS name FROM sqlite_master WHERE type = 'trigger'"));
    // PostgreSQL keeps trigger names per table, so one trigger name can stand on many tables, and
    // filtering by it finds them all while leaving out triggers that do other work.
    return Names(db.Query("SELECT lower(c.relname) AS name FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
                          " JOIN pg_namespace n ON n.oid = c.relnamespace"
                          " WHERE n.nspname = 'public' AND t.tgname = 'plenmor_row_version'"));
}

// Checks one way only: a missing name fails, while objects beyond the list pass. Expected names
// are folded to match what ObjectNames returns, so "QV_DataTemp" is sought as "qv_datatemp". The
// checks do not stop at the first failure, so one run reports everything that is missing.
void ExpectObjects(suite::Connection& db, const std::string& schema, const std::string& type,
                   std::initializer_list<const char*> expected) {
    std::set<std::string> have = ObjectNames(db, schema, type);
    for (const char* name : expected) EXPECT_TRUE(have.count(Lower(name))) << schema << " lacks " << type << " " << name;
}

// Gives a path and does not create the folder. The process id keeps parallel test runs apart and
// the counter keeps calls within one process apart: process 4711 gets plenmor-schema-4711-0, then
// plenmor-schema-4711-1. The caller removes the folder when done.
std::string NewFolder() {
    static int counter = 0;
    fs::path p = fs::temp_directory_path() /
                 ("plenmor-schema-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a run that broke off may have left a folder of this name.
    // Its account files would make the set-up refuse, or upset a check that nothing was written.
    fs::remove_all(p);
    return p.string();
}

TEST(AccountSetup, CreatesTheFourFilesAndRefusesToOverwrite) {
    std::string folder = NewFolder();
    std::string err;
    // Asserted, not merely expected: the checks below, the refusal above all, mean nothing unless
    // a first account really stands in the folder.
    ASSERT_TRUE(db::InitAccount(folder, true, 2026, err)) << err;
    for (const char* f : {"account.db", "system.db", "workflow.db", "meta.db"})
        EXPECT_TRUE(fs::exists(fs::path(folder) / f)) << f;

    // The same folder again, now holding the files just made. The message must name the file in
    // the way, which tells this refusal from any other failure.
    EXPECT_FALSE(db::InitAccount(folder, false, 2026, err));
    EXPECT_NE(err.find("account.db"), std::string::npos) << err;
    fs::remove_all(folder);
}

// A server account: a database that already holds one is refused, its rows kept, and the new
// folder gets nothing. (The embedded engine's refusal is the test above; it has no server here.)
TEST(AccountSetup, AServerDatabaseThatHoldsAnAccountIsNotMadeAgain) {
    testsupport::TempAccount account;
    if (!OnServer(account.Db())) GTEST_SKIP() << "an account on a database server";
    // A row to recognise the account by: if the set-up rebuilt the tables, the look-up of P1 at
    // the end would no longer find it.
    testsupport::PlanBuilder(account.Db()).Id(1).Code("P1").Insert();
    // Takes the server part out of the account's own connection text, so that the second set-up is
    // aimed at the very database this account lives in.
    const std::string server = suite::ConnectionText::Parse(account.ConnectionText()).server;
    std::string folder = NewFolder(), err;
    EXPECT_FALSE(db::InitServerAccount(folder, server, false, err));
    // The wording is checked because a false result alone could also come from a connection that
    // failed. The text says that the database already has an account.
    EXPECT_NE(err.find("已有账套"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(fs::path(folder) / "account.server"));
    EXPECT_EQ(account.Db().Scalar("SELECT ccode FROM qv_MaterialAppVouch WHERE id = 1")->Text(), "P1");
    fs::remove_all(folder);
}

TEST(AccountSetup, EveryObjectOfTheSchemaExists) {
    testsupport::TempAccount account;
    auto& db = account.Db();
    ExpectObjects(db, "main", "table",
                  {// module
                   "qv_MaterialAppVouch", "qv_MaterialAppVouchs", "qv_materialappvouchs_detail", "qv_xq",
                   "qv_invfx", "qv_invdz", "qv_whdep", "qv_depsign", "QV_Information", "QV_Informations",
                   "qv_std", "qv_current", "qv_matter", "qv_Tempin", "qv_Tempout", "qv_makepuVouch",
                   "QV_DataTemp", "qv_rowversion", "qv_receiptoccupy", "qv_pushare",
                   // suite
                   "accinformation", "ky_menu", "UserHRPersonContro", "inventory", "Inventory_sub", "bas_part",
                   "InventoryClass", "ComputationUnit", "ComputationGroup", "department", "person",
                   "hr_hi_person", "warehouse", "fitem", "UserDefine", "UserDef", "UserDef_Base", "UserDef_Lang",
                   "PurchaseType", "VouchTypeDic", "VoucherTemplates", "Vouchers", "VoucherItems",
                   "VoucherHistory", "CurrentStock", "MaterialAppVouch", "MaterialAppVouchs", "rdrecord",
                   "rdrecords", "pu_appvouch", "pu_appvouchs", "zpurpoheader", "zpurpotail", "pu_ArrHead",
                   "pu_ArrBody", "CM_Contract_Item_B", "EQ_QWorkPlan", "EQ_QPlanInventory"});
    ExpectObjects(db, "main", "view",
                  {"qv_materialappm", "qv_materialappd", "qv_kcmaterialapplist", "QV_AppVouchView", "qv_track",
                   "v_qv_informationh", "v_qv_informationb", "v_qv_informationlist", "v_qv_depsign", "V_QV_InvDz",
                   "V_QV_WhDep", "PersonEntity_Department", "v_CurrentStock", "kcmaterialapplist", "RecordOutQ",
                   "RecordOutsQ", "pu_AppHead", "pu_AppBody", "zpurRkdList", "VoucherTemplates_base"});
    // The two indexes that UniqueCodeRefusalNamesTheIndex expects to find named in the error when
    // a code is repeated.
    ExpectObjects(db, "main", "index", {"IX_QV_MaterialAppVouch_code", "IX_QV_Information_code"});
    // Schemas other than "main" bear the same name on both engines; ServerSchema passes them
    // through unchanged.
    ExpectObjects(db, "hxsystem", "table", {"ky_version", "ky_period", "ky_Task_Common"});
    ExpectObjects(db, "q9workflow", "table",
                  {"Table_WorkFlowRelease", "Table_WorkFlowReleaseHistory", "WF_ActiveFlow", "table_task"});
    ExpectObjects(db, "hxmeta_001", "table", {"AA_CustomerButton"});
    // Compared as a whole set, unlike the lists above: a table that gains row versions fails here
    // just as one that loses them does, so this list must change together with the triggers.
    EXPECT_EQ(RowVersionedTables(db), (std::set<std::string>{"qv_materialappvouch", "qv_materialappvouchs",
                                                            "qv_information", "qv_informations", "qv_invdz",
                                                            "qv_whdep"}));
}

TEST(AccountSetup, ColumnsUseOnlyTheDeclaredTypesOfTheSchema) {
    testsupport::TempAccount account;
    auto& db = account.Db();
    for (const char* schema : {"main", "hxsystem", "q9workflow", "hxmeta_001"}) {
        // On the server, the same declared types as the dialect makes them (codes are citext).
        std::optional<suite::FileEngineStatements> catalogue;
        // Made on the embedded engine only, and kept in the optional until the end of the loop's
        // turn, so that it outlives both the query and the reading of its rows.
        if (!OnServer(db)) catalogue.emplace(db);
        // Both queries select the offenders, so a sound schema gives no rows. On the server the
        // join to information_schema.tables drops the views' columns, and citext is matched by
        // udt_name because data_type says only USER-DEFINED for it. On the embedded engine the
        // GLOB admits a length, so VARCHAR(40) passes while VARCHAR() does not.
        suite::Recordset rs =
            OnServer(db)
                ? db.Query("SELECT c.table_name AS t, c.column_name AS c, c.data_type AS type"
                           " FROM information_schema.columns c JOIN information_schema.tables b"
                           " ON b.table_schema = c.table_schema AND b.table_name = c.table_name"
                           " WHERE c.table_schema = ? AND b.table_type = 'BASE TABLE' AND NOT (c.data_type IN"
                           " ('integer', 'numeric', 'date', 'timestamp without time zone', 'smallint', 'text',"
                           " 'character varying') OR c.udt_name = 'citext')",
                           {ServerSchema(schema)})
                : db.Query(std::string("SELECT m.name AS t, p.name AS c, p.type AS type FROM ") + schema +
                           ".sqlite_master m JOIN pragma_table_list l ON l.schema = '" + schema +
                           "' AND l.name = m.name, pragma_table_info(m.name, '" + schema +
                           // the engine's own full-text tables declare no types
                           "') p WHERE m.type = 'table' AND l.type = 'table' AND NOT (p.type IN ('INTEGER', 'NUMERIC', "
                           "'DATE', 'DATETIME', 'BOOLEAN', 'TEXT', 'VARCHAR') OR p.type GLOB "
                           "'VARCHAR([0-9]*)')");
        // Each offending column becomes a failure of its own, written as schema, table, column and
        // type, so one run shows them all.
        for (; !rs.Eof(); rs.MoveNext())
            ADD_FAILURE() << schema << "." << rs.Text("t") << "." << rs.Text("c") << " " << rs.Text("type");
    }
}

TEST(AccountSetup, EveryViewRunsOnTheDemoCompany) {
    testsupport::TempAccount account(true);
    auto& db = account.Db();
    // The views come from the catalogue and not from a list, so a new one is covered without a
    // change here. Running them matters because SQLite accepts a view whose columns do not resolve
    // and complains only when it is queried; LIMIT 1 is enough to bring that out.
    for (const auto& view : ObjectNames(db, "main", "view"))
        EXPECT_NO_THROW(db.Query("SELECT * FROM " + view + " LIMIT 1")) << view;
    // The exact number of items seeded for the demo company; adding an item to the seed means
    // changing it here.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM inventory")->Int(), 12);
    // A view can run without error and still join to nothing, so this one must also return rows.
    EXPECT_GT(db.Scalar("SELECT count(*) FROM v_CurrentStock")->Int(), 0);
}

TEST(AccountSetup, OptionRowsOfANewAccount) {
    testsupport::TempAccount account;
    auto& db = account.Db();
    // A count of exactly one catches both an option that was not seeded and one that was seeded
    // twice.
    for (const char* id : {"7201", "7205", "7207", "7209", "7211", "7217", "7218", "7219", "7233", "7234", "7235",
                           "7236", "7237", "7238", "7240", "7241", "7244", "7245", "7246", "7247", "7248", "7249",
                           "246"})
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM accinformation WHERE csysid = 'ST' AND cid = ?", {id})->Int(), 1)
            << id;
    for (const char* id : {"19", "20", "42", "43", "01"})
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM accinformation WHERE csysid = 'AA' AND cid = ?", {id})->Int(), 1)
            << id;
    // These two options are looked up by name and not by number.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM accinformation WHERE cSysId = 'ST' AND cName = 'VouchViewMode'")->Int(), 1);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM accinformation WHERE cSysId = 'AA' AND cName = 'iFloatRateRule'")->Int(), 1);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM accinformation WHERE csysid = 'EQ' AND cid = '603'")->Int(), 1);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM accinformation WHERE csysid = 'PU' AND cid = '8505'")->Int(), 1);
    // From here values are checked as well as presence: these are the settings a new account
    // starts with.
    EXPECT_EQ(db.Scalar("SELECT cvalue FROM accinformation WHERE csysid = 'ST' AND cid = '7217'")->Text(), "200");
    EXPECT_EQ(db.Scalar("SELECT cvalue FROM accinformation WHERE csysid = 'AA' AND cid = '19'")->Text(), "2");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM ky_menu WHERE cmenu_id LIKE 'KY%' AND cmenu_id = 'KY12'")->Int(), 1);
    EXPECT_EQ(db.Scalar("SELECT v FROM qv_rowversion WHERE id = 1")->Int(), 0);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM hxsystem.ky_period WHERE cacc_id = '001'")->Int(), 12);
    EXPECT_FALSE(db.Scalar("SELECT iver FROM hxsystem.ky_version")->Text().empty());
}

TEST(Schema, RowVersionsIncreaseOnInsertAndUpdateAndViewsShowThemAsText) {
    testsupport::TempAccount account;
    auto& db = account.Db();
    testsupport::PlanBuilder(db).Id(1).Code("P1").Insert();
    testsupport::PlanBuilder(db).Id(2).Code("P2").Insert();
    // In the table the version is a number, so it can be compared by size; the views' text could
    // not, since as text "10" sorts before "9".
    long long first = db.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 1")->Int();
    long long second = db.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 2")->Int();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);

    EXPECT_EQ(db.Execute("UPDATE qv_MaterialAppVouch SET cmemo = 'x' WHERE id = 1"), 1);  // rows of the statement only
    long long updated = db.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 1")->Int();
    // Compared with the second row's version and not just with the row's own old one: an update
    // must take a number above every one given so far, so first < second < updated.
    EXPECT_GT(updated, second);

    // InsertLines adds the line under plan 1, which already exists.
    testsupport::DocumentBuilder(db, testsupport::kPlan).Id(1).Line(testsupport::DocumentLine(1).Item("I1")).InsertLines();
    long long line = db.Scalar("SELECT bhxts FROM qv_MaterialAppVouchs WHERE autoid = 1")->Int();
    // The line lives in another table, yet its version must exceed the head's, which holds only if
    // both tables draw on one rising sequence.
    EXPECT_GT(line, updated);

    suite::Recordset head = db.Query("SELECT hxts FROM qv_materialappm WHERE id = 1");
    EXPECT_EQ(head.Text("hxts"), std::to_string(updated));
    // Text() could render a number just as well, so the kind is checked separately to prove that
    // the view itself delivers text.
    EXPECT_EQ(head.Field("hxts").GetKind(), suite::FieldValue::Kind::Text);
    EXPECT_EQ(db.Scalar("SELECT bhxts FROM qv_materialappd WHERE autoid = 1")->Text(), std::to_string(line));
    // Finds the row by its version in text form. Twenty characters hold any 64-bit integer, sign
    // included, so the cast cuts nothing off.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM qv_MaterialAppVouch WHERE CAST(hxts AS VARCHAR(20)) = ?",
                        {std::to_string(updated)})->Int(), 1);
}

TEST(Schema, UniqueCodeRefusalNamesTheIndex) {
    testsupport::TempAccount account;
    auto& db = account.Db();
    testsupport::PlanBuilder(db).Id(1).Code("abc").Insert();
    try {
        // The ids differ and the codes differ only in case, so the refusal can come only from the
        // unique index, and only if that index ignores case.
        testsupport::PlanBuilder(db).Id(2).Code("ABC").Insert();
        // Reached only when the insert did not throw; it then fails the test and leaves it.
        FAIL() << "duplicate code accepted";
    } catch (const suite::DbError& e) {
        EXPECT_TRUE(e.IsUniqueViolation());
        // The server names indexes in lower case; callers compare the name without regard to case.
        EXPECT_EQ(Lower(e.IndexName()), "ix_qv_materialappvouch_code");
        EXPECT_NE(Lower(e.Description()).find("ix_qv_materialappvouch_code"), std::string::npos);
    }
    // The same rule on a second table with an index of its own, which shows that the name reported
    // is that of the index actually hit.
    testsupport::QuotaBuilder(db).Id(1).Code("Q1").Insert();
    try {
        testsupport::QuotaBuilder(db).Id(2).Code("q1").Insert();
        FAIL() << "duplicate code accepted";
    } catch (const suite::DbError& e) {
        EXPECT_EQ(Lower(e.IndexName()), "ix_qv_information_code");
    }
}

// The statement families name these columns unqualified across their joins.
TEST(Schema, UnqualifiedNamesOfTheDocumentedJoinsHaveOneSource) {
    testsupport::TempAccount account;
    auto& db = account.Db();
    // Preparing each statement is the whole test. If two joined sources both had a column that is
    // named bare here, the engine would refuse it as ambiguous, and a column in none of them would
    // be refused as unknown. So a column added to one of these tables or views can break a
    // statement that never uses it. The joins without a condition stay cheap because the account
    // has no demo data.
    const char* statements[] = {
        "SELECT cdepcode, chandler, ccloser, iday FROM qv_materialappd, qv_materialappm, qv_xq "
        "WHERE qv_materialappd.id = qv_materialappm.id",
        "SELECT cdepcode FROM v_qv_informationb, v_qv_informationh WHERE v_qv_informationb.id = v_qv_informationh.id",
        "SELECT bStopFlag, bGSPStop, fStopQuantity, fInQuantity, fOutQuantity, bInvBatch "
        "FROM v_CurrentStock, inventory, warehouse, computationunit",
        "SELECT ddate, ccode, autoid, cinvcode, fquantity FROM pu_AppHead, pu_AppBody",
        "SELECT dpodate, cpoid, iquantity, iappids, cupsocode, ccode FROM PU_AppVouch, PU_AppVouchs, zpurpoheader, "
        "zpurpotail",
        "SELECT ddate, ccode, cordercode, iposid, fvalidquantity FROM pu_ArrHead, pu_ArrBody, zpurpotail",
        "SELECT ddate, ccode, cordercode, iposid FROM zpurRkdList, zpurpotail, PU_AppVouchs",
        "SELECT iquantity FROM zpurRkdList, PU_AppVouchs",
        "SELECT ddate, ccode, cbuscode, autoid, cinvcode, iquantity, cdefine29, cdefine30 FROM RecordOutQ, RecordOutsQ",
        "SELECT cdicdbname, cclass, ctype, imaxlen, citemname, citemlang, localeid FROM UserDef_Base b "
        "LEFT JOIN UserDef_Lang l ON l.cid = b.cid",
        "SELECT cChecker, cworkdep FROM EQ_QWorkPlan, EQ_QPlanInventory",
        // the entry rules' item look-up
        "SELECT t.cinvcode, c.ccomunitname a, imassdate, cwhname, t.* FROM inventory t LEFT JOIN computationunit c "
        "ON t.ccomunitcode = c.ccomunitcode LEFT JOIN computationunit d ON d.ccomunitcode = t.cstcomunitcode "
        "LEFT JOIN warehouse w ON t.cdefwarehouse = w.cwhcode WHERE (cinvcode = 'x' OR cinvname = 'x') "
        "AND (dedate > '2026-01-01' OR dedate IS NULL) AND (bpurchase = '1')",
    };
    for (const char* sql : statements) EXPECT_NO_THROW(db.Query(sql)) << sql;
}

TEST(Schema, CodesCompareWithoutRegardToCase) {
    // The demo company is needed for its departments: the name of 0101 is read at the end.
    testsupport::TempAccount account(true);
    auto& db = account.Db();
    // Stored in lower case and looked up in upper case, here by a plain comparison and below
    // through a join.
    db.Execute("INSERT INTO qv_xq (cneedid, cneedname) VALUES ('ab', '测试')");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM qv_xq WHERE cneedid = 'AB'")->Int(), 1);
    // The plan carries the type as "AB" while the stored row says "ab". The view finds the type's
    // name only if its join ignores case too; otherwise crdname would not be the name inserted
    // above.
    testsupport::PlanBuilder(db).Id(1).Code("P1").Type("AB").Department("0101").Insert();
    suite::Recordset rs = db.Query("SELECT crdname, cdepname FROM qv_materialappm WHERE id = 1");
    EXPECT_EQ(rs.Text("crdname"), "测试");
    EXPECT_EQ(rs.Text("cdepname"), "机加车间");
}

}  // namespace
