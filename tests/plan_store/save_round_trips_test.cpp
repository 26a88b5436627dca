// On a server account a save of a new plan sends its statements together: a plan of twenty
// lines, codes numbered, takes ten round trips or fewer once the session knows its statements
// (until the window shows the saved plan again).
#include "plan_store/plan_store_fixture.h"

namespace plantest {
namespace {

class SaveRoundTripsTest : public PlanStoreTest {};

TEST_F(SaveRoundTripsTest, OnAServerANewPlanOfTwentyLinesTakesTenRoundTripsOrFewer) {
    if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account makes no round trips";
    UseNumbering(false);
    const std::vector<Line> lines(20, Line{"I1", "1"});
    long long trips = 0;
    for (int save = 0; save < 3; ++save) {
        StartNewPlan(lines);
        ui().ExpectNotice("单据保存完成!");
        const long long before = suite::ServerRoundTripsInProcess();
        ASSERT_TRUE(V().SaveNewVoucher());
        trips = window.roundTripsAtCommand - before;
    }
    EXPECT_LE(trips, 10);
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "3");
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs"), "60");
}

}  // namespace
}  // namespace plantest
