// New plan lines from the demo's work plans: the reference window's hand-over and the fill.
#include "plan/window/frm_work_plan_make_vouch.h"
#include "plan_window/plan_window_fixture.h"
#include "suite/db/xml_document.h"

namespace plantest {
namespace {

using Drive = std::function<void(plan::FrmWorkPlanMakeVouch&)>;

class WorkPlanFillTest : public PlanWindowTest {
protected:
    // "cworkplan" with the filter confirmed and the window worked by `drive`.
    void TakeWorkPlans(plan::FrmVouch& w, const Drive& drive, const std::string& notice = {}) {
        // Everything is scripted before the command, because the command runs the filter, the
        // window and any notice before it returns. That also lets the lambda below hold drive by
        // reference.
        ui.ExpectFilter("EQ[__]作业计划明细表", {});
        ui.ExpectModal("Tavrel单参照作业计划生单",
                       [&](suite::ModalWindow& m) { drive(dynamic_cast<plan::FrmWorkPlanMakeVouch&>(m)); });
        if (!notice.empty()) ui.ExpectNotice(notice);
        w.HXToolbar1_OnCommand(0, "cmakevouch", "cworkplan");
    }
    static void Act(plan::FrmWorkPlanMakeVouch& r, const std::string& line) { r.Act(suite::FormAction::Parse(line)); }
};

TEST_F(WorkPlanFillTest, SparePartsGoIntoLinesOfTheirOwnAfterTheTypedOnes) {
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    Do(w, "cell 1 cinvcode 0101001");
    TakeWorkPlans(w, [&](plan::FrmWorkPlanMakeVouch& r) {
        // Work plan 2 is WP2026002 with two spare parts, so together with the typed line the plan
        // has 3 lines.
        Act(r, "mark 2");
        Act(r, "press tlbmakevouch");
    });
    auto& v = w.ctlVoucher1;
    ASSERT_EQ(v.BodyRowCount(), 3);
    EXPECT_EQ(v.bodyText(1, "cinvcode"), "0101001");
    EXPECT_EQ(v.headerText("cdefine1"), "二季度");
    // inum follows from the quantity and the exchange rate: 50 / 100 = 0.5. cplanautoid 3 is the
    // link back to the work plan's line, the same column that marks a line as taken in the last
    // test.
    struct Cell {
        int line;
        const char* key;
        const char* value;
    } cells[] = {{2, "cinvcode", "0201001"}, {2, "iquantity", "50"},   {2, "iinvexchrate", "100"}, {2, "inum", "0.5"},
                 {2, "pprice", "17.5"},      {2, "cplancode", "WP2026002"}, {2, "cplanautoid", "3"},  {2, "cwhname", "五金库"},
                 {3, "cinvcode", "0202001"}, {3, "tprice", "76.8"}};
    for (const Cell& c : cells) EXPECT_EQ(v.bodyText(c.line, c.key), c.value) << c.line << " " << c.key;
}

TEST_F(WorkPlanFillTest, LeavingWithoutMakingFillsNothing) {
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    // The close box clears the hand-over as the exit command does.
    for (const char* leave : {"close", "press tlbexit"}) {
        TakeWorkPlans(w, [&](plan::FrmWorkPlanMakeVouch& r) {
            // Marked before leaving, so an empty hand-over shows that it was cleared and not that
            // nothing was chosen.
            Act(r, "mark 1");
            if (std::string(leave) == "close") r.ModalAction("close");
            else Act(r, leave);
        });
        // The hand-over lives in the station's state and outlasts the window, so it is checked
        // apart from the plan's lines.
        EXPECT_EQ(suite::RowCount(station.state->madeByReference.lines), 0u) << leave;
        EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 0) << leave;
    }
    // A spare part the inventory lacks leaves the plan as it was.
    account.Db().Execute("update EQ_QPlanInventory set cInvCode='X9' where AutoID=4");
    TakeWorkPlans(
        w,
        [&](plan::FrmWorkPlanMakeVouch& r) {
            Act(r, "mark 2");
            Act(r, "press tlbmakevouch");
        },
        "作业计划[WP2026002]的备件[X9]没有存货档案!");
    // AutoID 4 is the second spare part of WP2026002. The first one still has its inventory
    // record, yet no line is filled: the fill is all or nothing.
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 0);
}

// A spare part whose stored cost is no number (a file account's column takes any text) is said
// with the part, the item, the column and the value; the plan stays as it was.
TEST_F(WorkPlanFillTest, ASparePartWhoseCostIsNoNumberLeavesThePlanAsItWas) {
    // A server column would reject the text in the update below, so the case can only be set up in
    // a file account.
    if (account.Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server's columns keep their types";
    account.Db().Execute("update inventory set iinvncost = '0.32元' where cinvcode = '0201001'");
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    TakeWorkPlans(
        w,
        [&](plan::FrmWorkPlanMakeVouch& r) {
            Act(r, "mark 2");
            Act(r, "press tlbmakevouch");
        },
        "作业计划[WP2026002]的备件[0201001]: 存货[0201001]的参考成本[0.32元]不是数字");
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 0);
}

TEST_F(WorkPlanFillTest, TakenLinesAreListedUnmarkedAndFullyTakenWorkPlansAreNotOffered) {
    // Without a checker the work plan counts as unverified, which leaves one work plan on offer.
    account.Db().Execute("update EQ_QWorkPlan set cChecker=NULL where cplancode='WP2026002'");
    Store({1, "P1", "02", true, false, false, {{11, "0201004", "4"}}});
    account.Db().Execute("update qv_MaterialAppVouchs set cplanautoid=1 where autoid=11");
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    TakeWorkPlans(w, [&](plan::FrmWorkPlanMakeVouch& r) {
        // Rows counts the heading row, so 2 is one work plan, and 1 further down is an empty list.
        ASSERT_EQ(r.ctlRefVouch.HeadList.Rows(), 2) << "the unverified work plan is not offered";
        Act(r, "mark 1");
        EXPECT_FALSE(r.ctlRefVouch.BodyList.IsMarked(1));
        EXPECT_TRUE(r.ctlRefVouch.BodyList.IsMarked(2));
        Act(r, "unmark 1");
        EXPECT_EQ(r.ctlRefVouch.BodyList.Rows(), 1);
        Act(r, "press tlbexit");
    });
    account.Db().Execute("update qv_MaterialAppVouchs set cplanautoid=2 where autoid=11");
    Store({2, "P2", "02", true, false, false, {{21, "0201004", "4"}}});
    account.Db().Execute("update qv_MaterialAppVouchs set cplanautoid=1 where autoid=21");
    TakeWorkPlans(w, [&](plan::FrmWorkPlanMakeVouch& r) {
        EXPECT_EQ(r.ctlRefVouch.HeadList.Rows(), 1);
        Act(r, "press tlbexit");
    });
}

}  // namespace
}  // namespace plantest
