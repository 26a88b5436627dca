// Moving a file account onto a server (plenmor copy): every row as it was, told table by table,
// and on failure nothing on the server and no folder that names it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "db/account_copy.h"
#include "db/account_setup.h"
#include "suite/db/account_folder.h"
#include "suite/db/database.h"
#include "suite/db/server_schema.h"
#include "support/plan_builder.h"
#include "support/server_template.h"

namespace {

namespace fs = std::filesystem;

// A demo file account and an empty database on the test server, both gone after the test.
class AccountCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = testsupport::TestServer();
        if (server_.empty()) GTEST_SKIP() << "copies onto a database server";
        static std::atomic<int> counter{0};
        const std::string id = std::to_string(getpid()) + "_" + std::to_string(counter++);
        root_ = fs::temp_directory_path() / ("plenmor-copy-" + id);
        fs::remove_all(root_);
        std::string err;
        ASSERT_TRUE(db::InitAccount((root_ / "files").string(), false, 2026, err)) << err;
        database_ = "plenmor_copy_" + id;
        Maintenance().ExecuteScript("CREATE DATABASE " + database_);
        files_.Open(suite::ConnectionText::ForFolder(From(), "001").ToString());
    }
    void TearDown() override {
        files_.Close();
        std::error_code ec;
        fs::remove_all(root_, ec);
        if (database_.empty()) return;
        try {
            Maintenance().ExecuteScript("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The cluster is thrown away after the run anyway.
        }
    }
    suite::Connection& Maintenance() {
        if (!maintenance_.IsOpen()) maintenance_.Open("server=" + server_);
        return maintenance_;
    }
    std::string From() const { return (root_ / "files").string(); }
    std::string To() const { return (root_ / "copy").string(); }
    std::string Target() const { return suite::ServerTextForDatabase(server_, database_); }
    std::unique_ptr<suite::Connection> Copied() {
        auto conn = std::make_unique<suite::Connection>();
        conn->Open("server=" + Target() + ";acc=001");
        return conn;
    }

    // The statement the file keeps for a table rewritten, as any station of a file account can.
    void RewriteSchemaText(const std::string& table, const std::string& sql) {
        {
            suite::FileEngineStatements engine(files_);
            files_.ExecuteScript("PRAGMA writable_schema=ON;");
            files_.Execute("UPDATE sqlite_master SET sql = ? WHERE name = ?", {sql, table});
            files_.ExecuteScript("PRAGMA writable_schema=OFF;");
        }
        files_.Close();
        files_.Open(suite::ConnectionText::ForFolder(From(), "001").ToString());
    }
    long long ServerTablesNamed(const std::string& pattern) {
        return Copied()->Scalar("SELECT count(*) FROM pg_tables WHERE tablename LIKE ?", {pattern})->Int();
    }

    std::string server_, database_;
    fs::path root_;
    suite::Connection files_, maintenance_;
};

TEST_F(AccountCopyTest, EveryRowArrivesAsItWasAndEachTableIsTold) {
    // Texts COPY must escape, a blank in a number and a date (no value there, as a typed blank
    // is), no value at all, and enough lines of one plan that they are loaded without their
    // indexes and triggers, which must be there again after.
    const std::string memo = "第一行\n第二行\tC:\\计划\\2026\r\\N";
    testsupport::PlanBuilder(files_)
        .Id(9001)
        .Code("JH-2026-12-0001")
        .Date("2026-12-16")
        .Department("0101")
        .Set("cmemo", memo)
        .Set("cdefine5", " ")
        .Set("cdefine4", "")
        .Set("cdefine1", suite::Null{})
        .Insert();
    files_.ExecuteScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20500)"
        " INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity)"
        " SELECT 900000 + i, 9001, '0101003', i * 1.25 FROM n;");
    const long long lines = files_.Scalar("SELECT count(*) FROM qv_MaterialAppVouchs")->Int();
    const long long version = files_.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 9001")->Int();

    std::map<std::string, long long> told;
    db::CopyReport report;
    std::string err;
    ASSERT_TRUE(db::CopyAccountToServer(From(), Target(), To(), err, &report,
                                        [&](const std::string& table, long long rows, bool done) {
                                            if (done) told[table] = rows;
                                        }))
        << err;

    // Every table told once with the rows the report gives it, which are the source's.
    ASSERT_FALSE(report.tables.empty());
    long long sum = 0;
    for (const db::CopiedTable& t : report.tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(told.at(t.table), t.rows);
        EXPECT_EQ(files_.Scalar("SELECT count(*) FROM " + t.table)->Int(), t.rows);
        sum += t.rows;
    }
    EXPECT_EQ(report.Rows(), sum);
    EXPECT_EQ(told.at("qv_MaterialAppVouchs"), lines);
    // Every table of the account is the program's own (the demo's project class too): all copied.
    EXPECT_TRUE(report.leftOutTables.empty()) << report.Summary(To());
    EXPECT_TRUE(report.leftOutColumns.empty()) << report.Summary(To());
    EXPECT_EQ(told.at("fitemss00"), files_.Scalar("SELECT count(*) FROM fitemss00")->Int());
    EXPECT_EQ(report.Summary(To()).rfind("账套已复制到数据库服务器: ", 0), 0u) << report.Summary(To());

    auto copied = Copied();
    auto row = copied->Query("SELECT cmemo, cdefine5, cdefine4, cdefine1, ddate, hxts FROM qv_MaterialAppVouch "
                             "WHERE ccode = 'JH-2026-12-0001'");
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row.Text("cmemo"), memo);
    EXPECT_TRUE(row.Field("cdefine5").IsNull());
    EXPECT_TRUE(row.Field("cdefine4").IsNull());
    EXPECT_TRUE(row.Field("cdefine1").IsNull());
    EXPECT_EQ(row.Text("ddate"), "2026-12-16");
    EXPECT_EQ(row.Field("hxts").Int(), version);
    EXPECT_EQ(copied->Scalar("SELECT sum(iquantity) FROM qv_MaterialAppVouchs WHERE id = 9001")->Dec().ToString(),
              files_.Scalar("SELECT sum(iquantity) FROM qv_MaterialAppVouchs WHERE id = 9001")->Dec().ToString());
    // The next row version follows the copied ones; the large table's triggers give keys and
    // row versions again, and its indexes are all there.
    copied->Execute("UPDATE qv_MaterialAppVouch SET cmemo = 'x' WHERE id = 9001");
    EXPECT_GT(copied->Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 9001")->Int(), version);
    copied->Execute("INSERT INTO qv_MaterialAppVouchs (id, cinvcode, iquantity) VALUES (9001, '0101003', 1)");
    auto added = copied->Query("SELECT autoid, bhxts FROM qv_MaterialAppVouchs WHERE autoid > 920500");
    ASSERT_FALSE(added.Eof());
    EXPECT_EQ(added.Field("autoid").Int(), 920501);
    EXPECT_GT(added.Field("bhxts").Int(), version);
    // The file's index of its balanced lines stays behind too: the server sums them its own way.
    EXPECT_EQ(copied->Scalar("SELECT count(*) FROM pg_indexes WHERE tablename = 'qv_materialappvouchs'")->Int(),
              1 + files_.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
                                " AND tbl_name = 'qv_MaterialAppVouchs'"
                                " AND name <> 'IX_qv_MaterialAppVouchs_balanced'")->Int());
    // The file's index of plan codes stays behind; the server indexes the codes its own way.
    EXPECT_EQ(copied->Scalar("SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_qv_materialappvouch_code_part'")->Int(), 1);
    EXPECT_EQ(copied->Scalar("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'qv_materialappvouch_code%'")->Int(), 0);
    EXPECT_TRUE(fs::exists(suite::AccountServerFile(To())));
}

// A value the server refuses (a number column holding a word, which the file engine let in):
// the copy names the table and why, leaves no account on the server and no folder naming one,
// and the server database takes a copy again once the value is mended.
TEST_F(AccountCopyTest, AFailureNamesTheTableAndLeavesNothing) {
    testsupport::PlanBuilder(files_)
        .Id(9002)
        .Code("JH-2026-12-0002")
        .Line(testsupport::PlanLineBuilder(990001, "0101003").Quantity("十二\x1b[2J"))
        .Insert();
    std::string err;
    EXPECT_FALSE(db::CopyAccountToServer(From(), Target(), To(), err));
    EXPECT_NE(err.find("qv_MaterialAppVouchs"), std::string::npos) << err;
    // The value is quoted as the person can read it, not as a terminal would act on it.
    EXPECT_NE(err.find("十二\\x1b[2J"), std::string::npos) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_NE(err.find("服务器上未留下任何内容"), std::string::npos) << err;
    auto copied = Copied();
    EXPECT_FALSE(suite::ServerHoldsAccount(*copied));
    EXPECT_EQ(copied->Scalar("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")->Int(), 0);
    EXPECT_FALSE(suite::AccountFolderHoldsAccount(To()));
    // The source is not held: a station writes to it again.
    files_.Execute("UPDATE qv_MaterialAppVouchs SET iquantity = 12 WHERE autoid = 990001");

    copied.reset();
    db::CopyReport report;
    ASSERT_TRUE(db::CopyAccountToServer(From(), Target(), To(), err, &report)) << err;
    EXPECT_EQ(Copied()->Scalar("SELECT iquantity FROM qv_MaterialAppVouchs WHERE autoid = 990001")->Int(), 12);
}

// A folder named with a directional or invisible character is refused before anything is copied:
// the server database stays empty and no folder is made.
TEST_F(AccountCopyTest, AFolderNameThatReadsOtherwiseIsRefused) {
    for (const std::string& name : {std::string("copy\xe2\x80\xae" "ypoc"), std::string("copy\xe2\x80\x8b")}) {
        const fs::path to = root_ / name;
        std::string err;
        EXPECT_FALSE(db::CopyAccountToServer(From(), Target(), to.string(), err));
        EXPECT_TRUE(err.ends_with(", 请换一个名称")) << err;
        EXPECT_EQ(err.find("\xe2\x80"), std::string::npos) << "the name is drawn escaped";
        EXPECT_FALSE(fs::exists(to));
        EXPECT_EQ(Copied()->Scalar("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")->Int(), 0);
    }
}

// Tables the program does not define, among them one whose kept statement was made to hold a
// statement more: the server is made from the program's own definitions, so none of that runs;
// the tables are named (escaped) and left behind, and the copy says it is not whole.
TEST_F(AccountCopyTest, StatementsKeptInTheFileAreNotRunAndUnknownTablesAreNamedAndLeftBehind) {
    const std::string drawnAway = "h5\x1b]0;pwned\x07x";
    files_.ExecuteScript("CREATE TABLE h5inj (a TEXT); CREATE TABLE hxsystem.h5sys (a TEXT);"
                         " CREATE TABLE \"" + drawnAway + "\" (a TEXT);");
    files_.Execute("INSERT INTO h5inj (a) VALUES ('JH-2026-12-0001')");
    RewriteSchemaText("h5inj", "CREATE TABLE h5inj(a text); CREATE TABLE h5pwned(b text)");

    db::CopyReport report;
    std::string err;
    ASSERT_TRUE(db::CopyAccountToServer(From(), Target(), To(), err, &report)) << err;
    EXPECT_EQ(ServerTablesNamed("h5%"), 0);
    EXPECT_EQ(report.leftOutTables, (std::vector<std::string>{drawnAway, "h5inj", "hxsystem.h5sys"}));
    const std::string summary = report.Summary(To());
    EXPECT_EQ(summary.rfind("账套已复制到数据库服务器, 但未全部复制: ", 0), 0u) << summary;
    EXPECT_NE(summary.find("本程序不认识的 3 张表未复制: h5\\x1b]0;pwned\\x07x, h5inj, hxsystem.h5sys"), std::string::npos)
        << summary;
    EXPECT_EQ(summary.find('\x1b'), std::string::npos);
    // What the program knows is all there.
    for (const db::CopiedTable& t : report.tables)
        EXPECT_EQ(files_.Scalar("SELECT count(*) FROM " + t.table)->Int(), t.rows) << t.table;
}

// A table of the program whose kept statement was changed to a column more and a statement more:
// the server's table is the program's, the rows come over without that column, which is named.
TEST_F(AccountCopyTest, AChangedTableIsMadeAsTheProgramDefinesItAndItsStrangeColumnIsNamed) {
    std::string sql = files_.Scalar("SELECT sql FROM sqlite_master WHERE name = 'warehouse'")->Text();
    sql = sql.substr(0, sql.rfind(')')) + ", h5extra TEXT); CREATE TABLE h5pwned(b text)";
    RewriteSchemaText("warehouse", sql);
    files_.Execute("UPDATE warehouse SET h5extra = 'x'");
    const long long warehouses = files_.Scalar("SELECT count(*) FROM warehouse")->Int();
    ASSERT_GT(warehouses, 0);

    db::CopyReport report;
    std::string err;
    ASSERT_TRUE(db::CopyAccountToServer(From(), Target(), To(), err, &report)) << err;
    EXPECT_EQ(ServerTablesNamed("h5%"), 0);
    EXPECT_TRUE(report.leftOutTables.empty());
    EXPECT_EQ(report.leftOutColumns, std::vector<std::string>{"warehouse.h5extra"});
    EXPECT_NE(report.Summary(To()).find("本程序不认识的 1 列未复制: warehouse.h5extra"), std::string::npos);
    auto copied = Copied();
    EXPECT_EQ(copied->Scalar("SELECT count(*) FROM warehouse")->Int(), warehouses);
    EXPECT_EQ(copied->Scalar("SELECT count(*) FROM information_schema.columns WHERE column_name = 'h5extra'")->Int(), 0);
}

}  // namespace
