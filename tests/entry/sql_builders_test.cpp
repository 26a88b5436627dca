/*
 * Builds small z:row elements, hands them to the insert and update builders with a live test
 * database, and checks both the statement text and what comes back after it has run. The fixture
 * keeps one XML document and one error string that its tests share, so a row lives only until the
 * next one is made. Header rows go with row number -1 and the qv_MaterialAppVouch table, line rows
 * with 0 and qv_MaterialAppVouchs. Failure shows as an empty statement plus a filled error string.
 * Later tests cover the row version guard, a full trip through recordset and document, and the
 * lookup helpers.
 */
#include <gtest/gtest.h>

#include "entry/sql_builders.h"
#include "entry/xml_rows.h"
#include "support/plan_builder.h"
#include "support/scripted_state.h"
#include "suite/db/xml_document.h"

namespace {

using entry::BuildInsertSql;
using entry::BuildUpdateSql;

struct SqlBuildersTest : testsupport::ScriptedModuleTest {
    pugi::xml_document doc;
    std::string err;

    // One z:row element carrying the given attributes in order.
    pugi::xml_node Row(std::initializer_list<std::pair<const char*, const char*>> attrs) {
        // Resetting the document destroys the earlier tree, so a node from a previous call must
        // not be used after this one.
        doc.reset();
        auto row = doc.append_child("xml").append_child("rs:data").append_child("z:row");
        for (const auto& [name, value] : attrs) row.append_attribute(name) = value;
        return row;
    }
    // Reads the stored header back through the same connection, so the checks see database values
    // and not the built parameters.
    suite::Recordset Header(long long id) {
        return account.Db().Query("select * from qv_MaterialAppVouch where id=?", {id});
    }
    // The expectation on the statement does not stop the test, so the builder's message is printed
    // and execution is still tried. headId and lineId fill the key columns whatever the row holds.
    long long Insert(pugi::xml_node row, int16_t headRow, const char* table, long long headId, long long lineId) {
        auto stmt = BuildInsertSql(state().session, account.Db(), row, headRow, table, "ID", "autoID", headId, lineId, err);
        EXPECT_FALSE(stmt.empty()) << err;
        return stmt.ExecuteOn(account.Db());
    }
};

TEST_F(SqlBuildersTest, HeaderInsertTakesTableColumnsInOrderAndTheGivenId) {
    // Of these six attributes three reach the statement: editprop and cdepname are dropped, and so
    // is hxts, although the table has that column.
    auto row = Row({{"id", "99"}, {"ccode", "P001"}, {"ddate", "2026-12-14T00:00:00"}, {"editprop", "A"},
                    {"hxts", "5"}, {"cdepname", "采购部"}});
    auto stmt = BuildInsertSql(state().session, account.Db(), row, -1, "qv_MaterialAppVouch", "ID", "autoID", 7, 0, err);
    EXPECT_EQ(stmt.text, " Insert Into qv_MaterialAppVouch(id,ccode,ddate) Values (?,?,?)");
    ASSERT_EQ(stmt.params.size(), 3u);
    // The row says 99 but the argument says 7, and the argument wins.
    EXPECT_EQ(std::get<long long>(stmt.params[0]), 7);
}

TEST_F(SqlBuildersTest, KeysAreAlwaysWrittenEvenWhenTheRowLacksThem) {
    // Neither row carries id or autoid, so the 12 and 40 read back below can only come from the
    // arguments.
    Insert(Row({{"ccode", "P002"}}), -1, "qv_MaterialAppVouch", 12, 0);
    Insert(Row({{"cinvcode", "I01"}, {"iquantity", "3"}}), 0, "qv_MaterialAppVouchs", 12, 40);
    auto line = account.Db().Query("select id, autoid from qv_MaterialAppVouchs");
    ASSERT_EQ(line.RecordCount(), 1);
    EXPECT_EQ(line.Field("id").Int(), 12);
    EXPECT_EQ(line.Field("autoid").Int(), 40);
    EXPECT_EQ(Header(12).RecordCount(), 1);
}

TEST_F(SqlBuildersTest, ValuesAreWrittenByTheirColumnFamily) {
    // One row covers several conversions: text is trimmed, a date before 1900 is raised to
    // 1900-01-01, 是 becomes 1, empty text becomes NULL, and a time loses its T and its fraction of
    // a second.
    Insert(Row({{"ccode", " P003 "}, {"ddate", "1899-05-01"}, {"bappend", "是"}, {"cmemo", ""},
                {"dnmaketime", "2026-12-14T08:09:10.123"}, {"cdefine5", "0.1"}}),
           -1, "qv_MaterialAppVouch", 3, 0);
    auto rs = Header(3);
    EXPECT_EQ(rs.Text("ccode"), "P003");
    EXPECT_EQ(rs.Text("ddate"), "1900-01-01");
    EXPECT_EQ(rs.Text("bappend"), "1");
    EXPECT_TRUE(rs.Field("cmemo").IsNull());
    EXPECT_EQ(rs.Text("dnmaketime"), "2026-12-14 08:09:10");

    // Conversion goes by column, not by value: 月 is stored as 2 in cmassunit but stays 月 in
    // cdefine22. An empty flag is stored as 0, while an empty quantity reads back as empty text.
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {"bappend", "否", "0"}, {"bappend", "", "0"}, {"bappend", "True", "1"},
        {"cmassunit", "月", "2"}, {"cdefine22", "月", "月"}, {"iquantity", "", ""},
    };
    long long autoid = 1;
    for (const auto& [column, value, stored] : cases) {
        // bappend belongs to the header table, the other columns to the lines. Header cases take
        // ids 101 to 103, clear of header 3 inserted above; line cases share id 3 and are told
        // apart by autoid 4 to 6.
        bool line = std::string(column) != "bappend";
        const char* table = line ? "qv_MaterialAppVouchs" : "qv_MaterialAppVouch";
        long long id = line ? 3 : 100 + autoid;
        Insert(Row({{"cinvcode", "I01"}, {column, value}}), line ? 0 : -1, table, id, autoid);
        // Column and table names cannot be bound as parameters, so they are joined into the text;
        // the key value is bound.
        auto rs2 = account.Db().Query(std::string("select ") + column + " from " + table + " where " +
                                          (line ? "autoid=?" : "id=?"),
                                      {line ? autoid : id});
        EXPECT_EQ(rs2.Text(column), stored) << column << "=" << value;
        ++autoid;
    }
}

TEST_F(SqlBuildersTest, ALeapDayIsStored) {
    // 2024 is a leap year, so the day exists; the same day in 2025 is among the refused values
    // further down.
    Insert(Row({{"ccode", "P005"}, {"ddate", "2024-02-29"}}), -1, "qv_MaterialAppVouch", 5, 0);
    EXPECT_EQ(Header(5).Text("ddate"), "2024-02-29");
}

// A date typing takes with dots or without its zeros is the day it names, not a failed save.
TEST_F(SqlBuildersTest, ADateAsTypingTakesItIsStored) {
    // Whatever separator was typed, the date reads back with dashes and two-digit month and day.
    Insert(Row({{"ccode", "P006"}, {"ddate", "2026.12.31"}}), -1, "qv_MaterialAppVouch", 6, 0);
    EXPECT_EQ(Header(6).Text("ddate"), "2026-12-31");
    Insert(Row({{"ccode", "P007"}, {"ddate", "2026/1/5"}}), -1, "qv_MaterialAppVouch", 7, 0);
    EXPECT_EQ(Header(7).Text("ddate"), "2026-01-05");
}

TEST_F(SqlBuildersTest, UnconvertibleValuesFailTheBuild) {
    // A day the month does not have is refused as typing refuses it.
    for (auto [column, value] : {std::pair{"bappend", "abc"}, {"ddate", "soon"}, {"cdefine5", "1,5"},
                                 {"ddate", "2026-02-30"}, {"ddate", "2025-02-29"}, {"ddate", "2026/04/31"},
                                 {"ddate", "2026-13-01"}}) {
        // Clearing the string first proves that the message checked below comes from this build
        // and not from the previous pair.
        err.clear();
        // The insert builder gets the session and tells the user as well as filling err, so its
        // notice has to be scripted before the call.
        ui().ExpectNotice(std::string("类型不匹配: ") + column + "='" + value + "'", "");
        auto stmt = BuildInsertSql(state().session, account.Db(), Row({{column, value}}), -1, "qv_MaterialAppVouch", "ID",
                                   "autoID", 1, 0, err);
        EXPECT_TRUE(stmt.empty()) << column;
        EXPECT_FALSE(err.empty()) << column;
        err.clear();
        // The update builder takes no session and reports through err alone, which is why no
        // second notice is expected. The row carries an id, so a missing key cannot be the cause
        // of the refusal.
        EXPECT_TRUE(BuildUpdateSql(account.Db(), Row({{"id", "1"}, {column, value}}), -1, "qv_MaterialAppVouch", "id",
                                   "autoid", err)
                        .empty());
        EXPECT_FALSE(err.empty());
    }
}

TEST_F(SqlBuildersTest, QuotesAndSqlMetacharactersAreStoredVerbatim) {
    // Values travel as bound parameters, so the quote, the semicolons and the comment dashes are
    // plain data and the table is still there to be read afterwards.
    const std::string nasty = "O'Brien'; drop table qv_MaterialAppVouch; --";
    Insert(Row({{"ccode", "P004"}, {"cmemo", nasty.c_str()}}), -1, "qv_MaterialAppVouch", 4, 0);
    EXPECT_EQ(Header(4).Text("cmemo"), nasty);
    auto stmt = BuildUpdateSql(account.Db(), Row({{"id", "4"}, {"cmemo", "a'b\"c"}}), -1, "qv_MaterialAppVouch", "id",
                               "autoid", err);
    EXPECT_EQ(stmt.ExecuteOn(account.Db()), 1);
    EXPECT_EQ(Header(4).Text("cmemo"), "a'b\"c");
}

TEST_F(SqlBuildersTest, UpdateIsGuardedByTheRowVersionReadWithTheRow) {
    Insert(Row({{"ccode", "P005"}}), -1, "qv_MaterialAppVouch", 5, 0);
    // The version is kept as text and sent back in the row's hxts attribute, where the update uses
    // it as a condition.
    std::string version = Header(5).Text("hxts");

    auto stmt = BuildUpdateSql(account.Db(), Row({{"id", "5"}, {"cmemo", "first"}, {"hxts", version.c_str()}}), -1,
                               "qv_MaterialAppVouch", "id", "autoid", err);
    // Assignments are written as name=? without a space and key conditions as name= ? with one, so
    // this search can only hit the SET part.
    EXPECT_EQ(stmt.text.find("id=?"), std::string::npos) << "the key never goes into SET";
    // Another work station changes the row in between.
    suite::Connection other;
    other.Open(account.ConnectionText());
    other.Execute("update qv_MaterialAppVouch set cmemo='theirs' where id=5");

    // The statement still holds the old version, so it matches no row. A lost race shows as a
    // count of 0 and not as an error, and callers have to check the count.
    EXPECT_EQ(stmt.ExecuteOn(account.Db()), 0);
    EXPECT_EQ(Header(5).Text("cmemo"), "theirs");

    std::string fresh = Header(5).Text("hxts");
    auto again = BuildUpdateSql(account.Db(), Row({{"id", "5"}, {"cmemo", "mine"}, {"hxts", fresh.c_str()}}), -1,
                                "qv_MaterialAppVouch", "id", "autoid", err);
    // With the version read after the other change, the same kind of update hits its one row, and
    // the write gives the row a new version again.
    EXPECT_EQ(again.ExecuteOn(account.Db()), 1);
    EXPECT_NE(Header(5).Text("hxts"), fresh);
}

TEST_F(SqlBuildersTest, LineUpdateKeepsKeysOutOfSetAndUpdateWithoutKeyIsRefused) {
    auto stmt = BuildUpdateSql(account.Db(),
                               Row({{"autoid", "8"}, {"id", "3"}, {"iquantity", "2"}, {"bhxts", "17"}}), 0,
                               "qv_MaterialAppVouchs", "id", "autoid", err);
    // For a line the key is autoid, even though the row also has id; both stay out of SET. The
    // line's version column is bhxts, compared as text.
    EXPECT_EQ(stmt.text, " Update qv_MaterialAppVouchs SET iquantity=? Where  autoid= ? AND CAST(bhxts AS VARCHAR(20))= ?");
    err.clear();
    // Without a key the update could not be limited to one row, so the builder returns an empty
    // statement and a message.
    EXPECT_TRUE(BuildUpdateSql(account.Db(), Row({{"iquantity", "2"}}), 0, "qv_MaterialAppVouchs", "id", "autoid", err)
                    .empty());
    EXPECT_FALSE(err.empty());
}

TEST_F(SqlBuildersTest, RecordsetToDocumentToStoredRowRoundTrip) {
    auto& db = account.Db();
    testsupport::PlanBuilder(db)
        .Id(1)
        .Code("R1")
        .Date("2026-03-04")
        .Set("cmemo", suite::Null{})
        .Set("cdefine7", "0.1")
        .Set("bappend", 1LL)
        .Line(testsupport::PlanLineBuilder(1, "I01").Quantity("0.2").Amount("1234567.891").Set("dduedate", suite::Null{}))
        .Insert();
    pugi::xml_document head, body;
    // The table has no editprop column, so the query adds an empty one to give the document its
    // row mark. On the way back the insert builder leaves it out again.
    suite::SaveRecordset(db.Query("select '' as editprop, * from qv_MaterialAppVouch where id=1"), head);
    suite::SaveRecordset(db.Query("select '' as editprop, * from qv_MaterialAppVouchs where id=1"), body);
    // The document holds dates with a time part, and the builder has to accept that form when the
    // row is stored again.
    EXPECT_EQ(entry::GetRowValue(head, "ddate"), "2026-03-04T00:00:00");

    // Stored again as a new plan: every value, NULLs and decimals included, comes back the same.
    auto headRow = suite::SelectRows(head).at(0);
    auto lineRow = suite::SelectRows(body).at(0);
    headRow.attribute("ccode").set_value("R2");
    // The document still says id 1; passing 2 here, and 2 for autoid below, makes the copy a
    // separate plan.
    auto h = BuildInsertSql(state().session, db, headRow, -1, "qv_MaterialAppVouch", "ID", "autoID", 2, 0, err);
    auto l = BuildInsertSql(state().session, db, lineRow, 0, "qv_MaterialAppVouchs", "ID", "autoID", 2, 2, err);
    ASSERT_FALSE(h.empty() || l.empty()) << err;
    h.ExecuteOn(db);
    l.ExecuteOn(db);

    auto copy = db.Query("select ddate, cmemo, cdefine7, bappend from qv_MaterialAppVouch where id=2");
    EXPECT_EQ(copy.Text("ddate"), "2026-03-04");
    EXPECT_TRUE(copy.Field("cmemo").IsNull());
    // Decimals are compared as Decimal values, so the way an engine writes them as text does not
    // matter.
    EXPECT_EQ(copy.Field("cdefine7").Dec(), suite::Decimal::FromText("0.1"));
    EXPECT_EQ(copy.Text("bappend"), "1");
    auto line = db.Query("select iquantity, pprice, dduedate from qv_MaterialAppVouchs where autoid=2");
    EXPECT_EQ(line.Field("iquantity").Dec(), suite::Decimal::FromText("0.2"));
    EXPECT_EQ(line.Field("pprice").Dec(), suite::Decimal::FromText("1234567.891"));
    EXPECT_TRUE(line.Field("dduedate").IsNull());
    // Exact decimals: 0.1 + 0.2 read back is 0.3, not nearly.
    EXPECT_EQ(copy.Field("cdefine7").Dec() + line.Field("iquantity").Dec(), suite::Decimal::FromText("0.3"));
}

TEST_F(SqlBuildersTest, LastIdAndFieldExists) {
    auto& db = account.Db();
    // An empty table has no highest id, so the given default comes back.
    EXPECT_EQ(entry::GetTheLastID(db, "qv_MaterialAppVouch", "ID", "0"), "0");
    // The highest id is neither the first nor the last inserted, and comparing as text would pick
    // 9 over 41, so only a numeric maximum gives 41.
    for (auto [id, code] : {std::pair{9, "A"}, {41, "B"}, {10, "C"}}) testsupport::PlanBuilder(db).Id(id).Code(code).Insert();
    EXPECT_EQ(entry::GetTheLastID(db, "qv_MaterialAppVouch", "ID", "0"), "41");
    // The table name becomes part of the SQL, so one that is more than a name is refused with an
    // exception.
    EXPECT_THROW(entry::GetTheLastID(db, "qv_MaterialAppVouch; drop", "ID", "0"), suite::Error);
    // The condition is never true: the query gives the column list without reading a row. The
    // lookup below ignores case.
    auto fields = db.Query("select * from qv_MaterialAppVouch where 1=0").Fields();
    EXPECT_TRUE(entry::FieldExists("CCODE", fields));
    EXPECT_FALSE(entry::FieldExists("cdepname", fields));
}

}  // namespace

namespace {

// The fields of a table are read once per transaction: a column added between two transactions on
// the same connection is written by the next one (the connection's kept "select *" is described
// anew on both engines).
TEST_F(SqlBuildersTest, AColumnAddedBetweenTwoTransactionsIsWrittenByTheNext) {
    suite::Connection& db = account.Db();
    db.ExecuteScript("CREATE TABLE builders_t (id INTEGER PRIMARY KEY, memo VARCHAR(20))");
    // The row offers extra in both transactions, so the column lists differ only by what the table
    // has at that moment. The row has no id, hence the key comes last.
    auto statement = [&](const char* memo) {
        return BuildInsertSql(state().session, db, Row({{"memo", memo}, {"extra", "x"}}), -1, "builders_t", "id", "id",
                              db.Scalar("select count(*) + 1 from builders_t")->Int(), 0, err);
    };
    db.BeginTrans();
    EXPECT_EQ(statement("first").text, " Insert Into builders_t(memo,id) Values (?,?)");
    db.CommitTrans();
    db.ExecuteScript("ALTER TABLE builders_t ADD COLUMN extra VARCHAR(20)");
    db.BeginTrans();
    EXPECT_EQ(statement("second").text, " Insert Into builders_t(memo,extra,id) Values (?,?,?)");
    // Only the text is compared and neither statement is executed, so there is nothing to keep.
    db.RollbackTrans();
}

}  // namespace
