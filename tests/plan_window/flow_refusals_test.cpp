// A plan the approval flow or its closing holds: edit and 批复 say at once why they cannot run
// and what opens the plan again, and the edit button shows what the flow allows.
#include "plan_window/plan_window_fixture.h"

namespace plantest {
namespace {

constexpr const char* kReturned =
    "单据已退回制单人, 审批流不允许直接修改: 先撤消 (press cancel) 收回单据, 再修改后提交 (press submit)";
constexpr const char* kInApproval = "单据在审批中, 审批流不允许修改: 要修改先撤消 (press cancel) 收回单据";

struct FlowRefusals : PlanWindowTest {
    // Plan 1 submitted to a released flow that lets its data be changed or not, with `returns`
    // returns to its maker not yet answered.
    plan::FrmVouch& ShowSubmitted(int returns, bool flowAllowsEdit = false) {
        Store({1, "P1", "0101", true, false, false, {{11, "0101001", "5", "5"}}, flow::kSubmitted, flow::kControlled});
        account.Db().Execute("update qv_MaterialAppVouch set ireturncount = ? where id = 1", {returns});
        account.Db().Execute(
            "insert into q9workflow.Table_WorkFlowRelease(cbizobjectid, cacc_id, cyear, status, PDID, bModifyBizData)"
            " values('7201', '001', '2026', 0, 'PDOWN', ?)",
            {static_cast<long long>(flowAllowsEdit ? 1 : 0)});
        account.Db().Execute(
            "insert into q9workflow.WF_ActiveFlow(PDID, cYear, cAcc_Id, VoucherCode, voucherid, VoucherType)"
            " values('PDOWN', '2026', '001', 'P1', '1', '7201')");
        return OpenPlan(1);
    }
    // The command is refused with `why`; the plan stays shown as it is.
    void ExpectRefused(plan::FrmVouch& w, const std::string& command, const std::string& why) {
        ui.ExpectNotice(why);
        w.HXToolbar1_OnCommand(0, command, "");
        EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing) << command;
    }
};

TEST_F(FlowRefusals, AReturnedPlanIsWithdrawnBeforeItIsEdited) {
    plan::FrmVouch& w = ShowSubmitted(1);
    EXPECT_EQ(Pressable(w).count("edit"), 0u);
    EXPECT_EQ(Pressable(w).count("cancel"), 1u);
    EXPECT_EQ(w.HXToolbar1.WhyDisabled("edit"), kReturned);
    ExpectRefused(w, "edit", kReturned);
}

TEST_F(FlowRefusals, APlanInApprovalIsNeitherEditedNorApproved) {
    plan::FrmVouch& w = ShowSubmitted(0);
    EXPECT_EQ(Pressable(w).count("edit"), 0u);
    EXPECT_EQ(w.HXToolbar1.WhyDisabled("edit"), kInApproval);
    ExpectRefused(w, "edit", kInApproval);
    ExpectRefused(w, "august", "流程在审批中,不能进行批复! 等审批人处理, 或先撤消 (press cancel) 收回单据");
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "pfiquantity"), "5");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300"}));
}

TEST_F(FlowRefusals, AFlowThatAllowsChangesLeavesEditOpen) {
    plan::FrmVouch& w = ShowSubmitted(1, true);
    EXPECT_EQ(Pressable(w).count("edit"), 1u);
    w.HXToolbar1_OnCommand(0, "edit", "");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing);
}

// Stepping from a plan the flow holds to one it does not gives the edit button back.
TEST_F(FlowRefusals, TheEditButtonFollowsThePlanShown) {
    Store({2, "P2", "0101", true, false, false, {{21, "0101001", "5", "5"}}});
    plan::FrmVouch& w = ShowSubmitted(1);
    EXPECT_EQ(Pressable(w).count("edit"), 0u);
    w.HXToolbar1_OnCommand(0, "nextpage", "");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "P2");
    EXPECT_EQ(Pressable(w).count("edit"), 1u);
}

// A closed plan is verified as well: what the person must undo first is the closing.
TEST_F(FlowRefusals, AClosedPlanSaysItIsOpenedFirst) {
    Store({1, "P1", "0101", true, true, true, {{11, "0101001", "5", "5"}}});
    plan::FrmVouch& w = OpenPlan(1);
    ExpectRefused(w, "edit", "单据已关闭,不能修改! 先打开 (press open), 再弃审 (press uncheck) 后修改");
}

}  // namespace
}  // namespace plantest
