/*
 * Checks how an edited plan is saved: which lines are inserted, updated, deleted or left alone,
 * and that a refused or failed save changes nothing in the database. The tests load a plan with
 * Edit, queue the notice they expect and call SaveEditedVoucher. A change made to the stored plan
 * between Edit and the save makes the save refuse. After a success the window is browsing again;
 * after a failure it stays in editing with no transaction open.
 */
#include "plan_store/plan_store_fixture.h"

namespace plantest {
namespace {

struct SaveEditedTest : PlanStoreTest {
    void SetUp() override {
        StorePlan(1, "0001", "01", {{1, {"I1", "10"}}, {2, {"I2", "20"}}, {3, {"I3", "30"}}});
        // Plan 2 takes line key 4, so a line added to plan 1 gets key 5, and a save that strays
        // into another plan's lines shows up.
        StorePlan(2, "0002", "01", {{4, {"I4", "40"}}});
    }
    std::string Lines(long long id) {
        // The inner query sorts first so that the lines are joined in key order, for example
        // 1:I1:10,2:I2:20,3:I3:30.
        return Value("select group_concat(autoid || ':' || cinvcode || ':' || iquantity, ',')"
                     " from (select * from qv_MaterialAppVouchs where id = ? order by autoid)",
                     {id});
    }
    std::string LineVersion(long long autoid) {
        return Value("select bhxts from qv_MaterialAppVouchs where autoid = ?", {autoid});
    }
};

TEST_F(SaveEditedTest, AnEditAddsChangesAndDeletesLines) {
    Edit(1);
    const std::string unchanged = LineVersion(3);
    Ctl().SetBodyText(1, "iquantity", "11");
    Ctl().RemoveLine(2);
    Ctl().SetBodyText(3, "cinvcode", "I5");  // lines are now 1 (I1) and 2 (I3); 3 is new
    Ctl().SetBodyText(3, "iquantity", "50");
    ui().ExpectNotice("单据修改完成!", "提示");
    // The plan was approved; the line added has no approved quantity.
    ui().ExpectNotice("单据[0001]有行的批复数量已清零或尚未批复, 批复已取消: 请重新批复后再提交或审核!", "提示");

    ASSERT_TRUE(V().SaveEditedVoucher());

    EXPECT_EQ(Lines(1), "1:I1:11,3:I3:30,5:I5:50");
    EXPECT_EQ(Lines(2), "4:I4:40");
    EXPECT_EQ(LineVersion(3), unchanged);  // an unchanged line is not written
    // The work station's date, not the business date.
    EXPECT_EQ(Value("select cmodifyperson || '|' || dmodifydate || '|' || dnmodifytime from qv_MaterialAppVouch"
                    " where id = 1"),
              "演示用户|2026-12-15|2026-12-15 09:30:00");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetTB over"}));
    // The control shows the plan as stored, with its new versions.
    EXPECT_EQ(Ctl().BodyRowCount(), 3);
    EXPECT_EQ(Ctl().headerText("hxts"), Value("select hxts from qv_MaterialAppVouch where id = 1"));
}

// Somebody else's change since the plan was shown refuses the whole save.
TEST_F(SaveEditedTest, AChangeMadeMeanwhileRefusesTheSaveWithNothingWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"header saved by another", "update qv_MaterialAppVouch set cmemo = 'other' where id = 1"},
        {"plan deleted by another", "delete from qv_MaterialAppVouch where id = 1"},
        {"changed line saved by another", "update qv_MaterialAppVouchs set iquantity = 99 where autoid = 1"},
        {"changed line deleted by another", "delete from qv_MaterialAppVouchs where autoid = 1"},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Edit(1);
        Ctl().SetBodyText(1, "iquantity", "12");
        // Row 4 is a new line, so the refused save also has an insert that must not reach the
        // table.
        Ctl().SetBodyText(4, "cinvcode", "I6");
        Db().Execute(change);
        // Taken after the other user's change, which has to survive the refusal.
        const std::string before = Snapshot();
        ui().ExpectNotice("本单据已经不存在或被人修改过!", "提示");

        EXPECT_FALSE(V().SaveEditedVoucher());

        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherEditing);
        EXPECT_FALSE(state().Conn().InTransaction());
        // The next case needs plan 1 in its first state; SetUp stores the same keys again, so the
        // old rows must go first.
        Db().Execute("delete from qv_MaterialAppVouchs");
        Db().Execute("delete from qv_MaterialAppVouch");
        SetUp();
    }
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(SaveEditedTest, AFailureAfterSomeLinesLeavesThePlanAsItWas) {
    FailOn("DELETE", "qv_MaterialAppVouchs", "OLD.autoid = 3");
    Edit(1);
    Ctl().SetBodyText(1, "iquantity", "11");
    Ctl().SetBodyText(4, "cinvcode", "I6");
    Ctl().RemoveLine(3);
    const std::string before = Snapshot();
    ui().ExpectNotice("单据保存失败: " + Boom());  // what was typed stays

    EXPECT_FALSE(V().SaveEditedVoucher());

    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherEditing);
    EXPECT_FALSE(state().Conn().InTransaction());
}

TEST_F(SaveEditedTest, ApprovalAtSaveReachesEveryLine) {
    SetOption("7234", "1");
    Db().Execute("update qv_MaterialAppVouchs set pcost = 2 where id = 1");
    Db().Execute("update qv_MaterialAppVouchs set pfiquantity = 4 where autoid = 2");
    Edit(1);
    ui().ExpectNotice("单据修改完成!");

    ASSERT_TRUE(V().SaveEditedVoucher());

    EXPECT_EQ(Value("select group_concat(pfiquantity || '/' || pprice, ',')"
                    " from (select * from qv_MaterialAppVouchs where id = 1 order by autoid)"),
              "10/20,4/8,30/60");
    EXPECT_EQ(Value("select cperf || '|' || cperfdate from qv_MaterialAppVouch where id = 1"), "演示用户|2026-12-14");
}

}  // namespace
}  // namespace plantest
