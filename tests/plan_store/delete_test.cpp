/*
 * Deletes plans through the voucher window and checks what remains of headers, lines and workflow
 * tasks. Each test shows plan 1, scripts the answer to the confirmation question and then calls
 * DeleteVoucher. Changes made between showing and deleting stand for another user's work. Plan 2
 * and the tasks of other keys are there to reveal a deletion that reaches too far.
 */
#include "plan_store/plan_store_fixture.h"

#include <tuple>

namespace plantest {
namespace {

// Of the five tasks only the first belongs to plan 1 in account 001 and year 2026; each of the
// others differs in one key column. Its type is stored as " 7201 ", so the deletion has to match
// it despite the spaces.
struct DeleteTest : PlanStoreTest {
    void SetUp() override {
        StorePlan(1, "0001", "01", {{1, {"I1", "10"}}, {2, {"I2", "20"}}});
        StorePlan(2, "0002", "01", {{3, {"I3", "30"}}});
        // Tasks of plan 1 in this account and year, and of the same id elsewhere.
        for (auto [acc, voucher, type, year] :
             {std::tuple{"001", "1", " 7201 ", "2026"}, {"002", "1", "7201", "2026"}, {"001", "1", "7201", "2025"},
              {"001", "1", "27", "2026"}, {"001", "2", "7201", "2026"}})
            Db().Execute("insert into q9workflow.table_task(caccountid, cvoucherid, cVoucherType, taskyear, ctk_state)"
                         " values(?, ?, ?, ?, 0)",
                         {acc, voucher, type, year});
    }
    // Without this release row a deletion leaves the workflow tasks alone.
    void ReleaseFlow() {
        Db().Execute("insert into q9workflow.Table_WorkFlowRelease(cbizobjectid, cacc_id, cyear, status)"
                     " values('7201', '001', '2026', 0)");
    }
    // In key order: a server keeps an updated row elsewhere, so an unordered read may list it last.
    std::string Plans() { return Value("select group_concat(id, ',') from (select id from qv_MaterialAppVouch order by id)"); }
    std::string Lines() {
        return Value("select group_concat(autoid, ',') from (select autoid from qv_MaterialAppVouchs order by autoid)");
    }
    std::string Tasks() { return Value("select count(*) from q9workflow.table_task"); }
};

TEST_F(DeleteTest, AnsweringNoKeepsThePlan) {
    Show(1);
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::No, "提示");
    EXPECT_FALSE(V().DeleteVoucher());
    EXPECT_EQ(Plans(), "1,2");
    EXPECT_EQ(Lines(), "1,2,3");
}

// The first round has no released flow and keeps all 5 tasks; the second has one and removes plan
// 1's task, leaving 4.
TEST_F(DeleteTest, ThePlanGoesWithItsLinesAndOnlyItsOwnTasks) {
    for (bool flowReleased : {false, true}) {
        SCOPED_TRACE(flowReleased ? "flow released" : "no flow");
        if (flowReleased) {
            // The first round has deleted plan 1, so both plans are stored afresh; the tasks are
            // still complete.
            Db().Execute("delete from qv_MaterialAppVouchs");
            Db().Execute("delete from qv_MaterialAppVouch");
            StorePlan(1, "0001", "01", {{1, {"I1", "10"}}, {2, {"I2", "20"}}});
            StorePlan(2, "0002", "01", {{3, {"I3", "30"}}});
            ReleaseFlow();
        }
        Show(1);
        ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);

        ASSERT_TRUE(V().DeleteVoucher());

        EXPECT_EQ(Plans(), "2");
        EXPECT_EQ(Lines(), "3");
        EXPECT_EQ(Tasks(), flowReleased ? "4" : "5");
        EXPECT_EQ(Ctl().headerText("ccode"), "");  // reloaded: the plan is gone
        EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherBrowsing);
    }
}

TEST_F(DeleteTest, AFailurePartWayDeletesNothing) {
    ReleaseFlow();
    // Only the deletion of plan 1's header fails, so lines or tasks deleted in the same run must
    // come back.
    FailOn("DELETE", "qv_MaterialAppVouch", "OLD.id = 1");
    Show(1);
    const std::string before = Snapshot();
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes).ExpectNotice("单据删除失败: " + Boom());

    EXPECT_FALSE(V().DeleteVoucher());

    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Tasks(), "5");
    EXPECT_EQ(Ctl().headerText("ccode"), "0001");
    EXPECT_FALSE(state().Conn().InTransaction());
}

// The version is compared after the question is answered, so the user sees both the question and
// the notice.
TEST_F(DeleteTest, APlanChangedMeanwhileIsNotDeletedUnseen) {
    Show(1);
    Db().Execute("update qv_MaterialAppVouch set chandler = '别人' where id = 1");
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
    ui().ExpectNotice("本单据已经不存在或被人修改过!");
    EXPECT_FALSE(V().DeleteVoucher());
    EXPECT_EQ(Plans(), "1,2");
    EXPECT_EQ(Lines(), "1,2,3");
}

// A plan that is already gone counts as deleted: the answer is true, and no notice is expected.
TEST_F(DeleteTest, APlanDeletedMeanwhileGivesNoMessage) {
    Show(1);
    Db().Execute("delete from qv_MaterialAppVouchs where id = 1");
    Db().Execute("delete from qv_MaterialAppVouch where id = 1");
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
    EXPECT_TRUE(V().DeleteVoucher());
    EXPECT_EQ(Plans(), "2");
}

}  // namespace
}  // namespace plantest
