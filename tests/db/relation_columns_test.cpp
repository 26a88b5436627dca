// The catalogue read of a relation's columns, on either engine: asking about a relation that is
// not there gives nothing and leaves the transaction that asked usable.
#include <gtest/gtest.h>

#include <vector>

#include "support/temp_account.h"

namespace {

std::vector<std::string> Columns(suite::Connection& db, const std::string& relation) { return db.RelationColumns(relation); }

TEST(RelationColumns, InDeclaredOrderAndNoneForAMissingRelationWithinAWorkingTransaction) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db.BeginTrans();
    db.ExecuteScript("CREATE TABLE probe_columns (zeta INTEGER, alpha VARCHAR(10)); "
                     "CREATE VIEW v_probe_columns AS SELECT alpha FROM probe_columns");
    EXPECT_EQ(Columns(db, "probe_columns"), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(Columns(db, "V_Probe_Columns"), (std::vector<std::string>{"alpha"}));
    EXPECT_TRUE(Columns(db, "no_such_relation").empty());
    db.Execute("INSERT INTO probe_columns (zeta, alpha) VALUES (?, ?)", {1LL, std::string("a")});
    db.CommitTrans();
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM probe_columns")->Int(), 1);
}

}  // namespace
