// Result columns are named as the embedded engine names them, on either engine: a table's column
// as the table declares it, an alias as the statement writes it. The server folds names to lower
// case; lists show these names and documents made from the rows are read by them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_account.h"

namespace {

std::vector<std::string> Names(suite::Connection& db, const std::string& sql) {
    std::vector<std::string> names;
    suite::Recordset rs = db.Query(sql);
    for (const suite::FieldInfo& f : rs.Fields()) names.push_back(f.name);
    return names;
}

TEST(DeclaredNames, ColumnsAndAliasesKeepTheirSpelling) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.ExecuteScript("CREATE TABLE probe_names (AutoID INTEGER PRIMARY KEY, cInvCode VARCHAR(20), memo TEXT)");
    db.Execute("INSERT INTO probe_names (AutoID, cInvCode, memo) VALUES (1, 'A', 'm')");
    EXPECT_EQ(Names(db, "select * from probe_names"), (std::vector<std::string>{"AutoID", "cInvCode", "memo"}));
    // However the select spells a column, and next to a column of no table.
    EXPECT_EQ(Names(db, "select cinvcode, '' as selcol, p.AUTOID, MEMO from probe_names p"),
              (std::vector<std::string>{"cInvCode", "selcol", "AutoID", "memo"}));
    // An alias as the statement writes it, of a column or of a value; a text is no alias.
    EXPECT_EQ(Names(db, "select 'SelCol' as x, cInvCode Tavrel单号, '' AS SelCol, count(*) AS Lines"
                        " from probe_names group by cInvCode"),
              (std::vector<std::string>{"x", "Tavrel单号", "SelCol", "Lines"}));
}

// A value of no table is typed by its first value, as the embedded engine types it: a column
// with no value in it is no number, and lists show it so.
TEST(DeclaredNames, AComputedColumnIsTypedByItsValues) {
    testsupport::TempAccount account;
    suite::Recordset rs = account.Db().Query("select null as n, 1 as i, 1.5 as r, 'x' as t");
    std::vector<int> types;
    for (const suite::FieldInfo& f : rs.Fields()) types.push_back(f.type);
    EXPECT_EQ(types, (std::vector<int>{suite::adEmpty, suite::adBigInt, suite::adNumeric,
                                       suite::adVarWChar}));
}

}  // namespace
