// Test accounts on the server are copies of one template database (support/server_template.h);
// each copy must still be an account of its own. The same holds, set up afresh, on files.
#include <gtest/gtest.h>

#include "support/plan_builder.h"
#include "support/temp_account.h"

namespace {

TEST(TestAccountCopies, EachIsAnAccountOfItsOwn) {
    testsupport::TempAccount first, second;
    auto& a = first.Db();
    auto& b = second.Db();
    // The row-version counter and its triggers came along, and each copy counts on its own.
    testsupport::PlanBuilder(a).Id(1).Code("P1").Insert();
    testsupport::PlanBuilder(b).Id(1).Code("P1").Insert();  // its own code index
    const long long version = a.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 1")->Int();
    EXPECT_GT(version, 0);
    EXPECT_EQ(b.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 1")->Int(), version);
    a.Execute("UPDATE qv_MaterialAppVouch SET cmemo = 'x' WHERE id = 1");
    EXPECT_GT(a.Scalar("SELECT hxts FROM qv_MaterialAppVouch WHERE id = 1")->Int(), version);
    EXPECT_EQ(b.Scalar("SELECT count(*) FROM qv_MaterialAppVouch WHERE cmemo = 'x'")->Int(), 0);
    // The metadata schema of the account.
    EXPECT_EQ(a.Scalar("SELECT count(*) FROM hxmeta_001.AA_CustomerButton")->Int(),
              b.Scalar("SELECT count(*) FROM hxmeta_001.AA_CustomerButton")->Int());
    // A writer on one account holds up no writer on the other.
    a.BeginTrans();
    b.SetBusyTimeout(100);
    EXPECT_NO_THROW(b.BeginTrans());
    b.RollbackTrans();
    a.RollbackTrans();
}

}  // namespace
