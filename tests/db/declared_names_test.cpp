// Result columns are named as the table declares them, on either engine: the server folds names
// to lower case, and documents made from the rows are read by the declared names.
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

TEST(DeclaredNames, AColumnOfATableKeepsItsDeclaredSpelling) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.ExecuteScript("CREATE TABLE probe_names (AutoID INTEGER PRIMARY KEY, cInvCode VARCHAR(20), memo TEXT)");
    db.Execute("INSERT INTO probe_names (AutoID, cInvCode, memo) VALUES (1, 'A', 'm')");
    EXPECT_EQ(Names(db, "select * from probe_names"), (std::vector<std::string>{"AutoID", "cInvCode", "memo"}));
    // However the select spells a column, and next to a column of no table.
    EXPECT_EQ(Names(db, "select cinvcode, '' as selcol, p.AUTOID from probe_names p"),
              (std::vector<std::string>{"cInvCode", "selcol", "AutoID"}));
}

}  // namespace
