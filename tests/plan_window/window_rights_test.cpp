// Every command gives back the right it claimed on every way out, except adding and editing,
// whose rights stay while the voucher is being edited.
#include "plan_window/plan_window_fixture.h"

#include <ostream>

#include "support/statement_failures.h"

namespace plantest {
namespace {

// The right the window itself holds while it is open. A command claims a further one, so comparing
// the whole set catches both a command right left behind and the window's own right given up by
// mistake.
const std::set<std::string> kWindowOnly = {"ST093300"};

// The three flags are approved, verified and closed, in that order. The plan has id 1 and its line
// autoid 11, which the queries further down rely on.
StoredPlan Unverified() { return {1, "P1", "0101", true, false, false, {{11, "0101001", "5"}}}; }
StoredPlan Unapproved() { return {1, "P1", "0101", false, false, false, {{11, "0101001", "5"}}}; }
StoredPlan Verified() { return {1, "P1", "0101", true, true, false, {{11, "0101001", "5", "5"}}}; }
StoredPlan VerifiedClosed() { return {1, "P1", "0101", true, true, true, {{11, "0101001", "5", "5"}}}; }
StoredPlan ClosedUnverified() { return {1, "P1", "0101", true, false, true, {{11, "0101001", "5"}}}; }
// The fifth value of the line marks it as balanced, and that alone makes uncheck refuse a plan
// otherwise equal to Verified().
StoredPlan Balanced() { return {1, "P1", "0101", true, true, false, {{11, "0101001", "5", "5", "bsuscess"}}}; }

struct RightCase {
    const char* name;
    StoredPlan (*plan)();
    const char* command;
    const char* message;  // the one message box shown; "" none
    suite::MsgAnswer answer = suite::MsgAnswer::Ok;
    const char* title = "提示";  // the workflow's outcomes come untitled
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RightCase; without it a failing case is printed as raw bytes.
void PrintTo(const RightCase& c, std::ostream* os) { *os << c.name; }


class CommandRights : public PlanWindowTest, public ::testing::WithParamInterface<RightCase> {};

TEST_P(CommandRights, AreGivenBackOnEveryWayOut) {
    const RightCase& c = GetParam();
    Store(c.plan());
    plan::FrmVouch& w = OpenPlan(1);
    // Checked before the command, so that a right found afterwards can only come from the command
    // and not from opening the plan.
    ASSERT_EQ(HeldRights(), kWindowOnly);
    // An empty message scripts no box. The answer matters for the delete question, where No and
    // Yes must both lead to the same rights.
    if (*c.message) ui.ExpectMessage(c.message, c.answer, std::string(c.title));
    w.HXToolbar1_OnCommand(0, c.command, "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
}

using A = suite::MsgAnswer;

// A successful add, edit or approval has no case here because it leaves the voucher open for
// changes, which the check for browsing would fail; those have tests of their own below.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandRights,
    ::testing::Values(
        RightCase{"VerifyDone", Unverified, "check", "单据审核完成!"},
        RightCase{"VerifyRefusedUnapproved", Unapproved, "check", "未批复单据不能审核!"},
        RightCase{"VerifyRefusedClosed", ClosedUnverified, "check", "已关闭单据不能审核!"},
        RightCase{"UnverifyDone", Verified, "uncheck", "单据弃审完成!"},
        RightCase{"UnverifyRefusedClosed", VerifiedClosed, "uncheck", "已关闭单据不能弃审!"},
        RightCase{"UnverifyRefusedBalanced", Balanced, "uncheck", "已进行汇总平衡生单,无法取消审核!"},
        RightCase{"CloseDone", Verified, "close", "单据关闭完成!"},
        RightCase{"CloseOfUnverifiedDoesNothing", Unverified, "close", ""},
        RightCase{"CloseOfClosed", VerifiedClosed, "close", "单据已关闭!"},
        RightCase{"OpenDone", VerifiedClosed, "open", "单据打开完成!"},
        RightCase{"OpenOfOpenDoesNothing", Verified, "open", ""},
        RightCase{"DeleteRefusedVerified", Verified, "del", "单据已审核,不能删除!"},
        RightCase{"DeleteRefusedClosed", ClosedUnverified, "del", "单据已关闭,不能删除!"},
        RightCase{"DeleteAnsweredNo", Unverified, "del", "确认要删除此单据吗?", A::No},
        RightCase{"DeleteAnsweredYes", Unverified, "del", "确认要删除此单据吗?", A::Yes},
        RightCase{"EditRefusedVerified", Verified, "edit", "单据已审核,弃审后才能修改!"},
        RightCase{"EditRefusedClosed", ClosedUnverified, "edit", "单据已关闭,不能修改! 先打开 (press open) 后修改"},
        RightCase{"EditRefusedVerifiedClosed", VerifiedClosed, "edit",
                  "单据已关闭,不能修改! 先打开 (press open), 再弃审 (press uncheck) 后修改"},
        RightCase{"ApproveRefusedVerified", Verified, "august", "已审核单据,不能进行批复!"},
        RightCase{"SubmitWithoutFlow", Unverified, "submit", "提交成功", suite::MsgAnswer::Ok, ""},
        RightCase{"WithdrawOfVerified", Verified, "cancel", "已审核单据,不可撤消!"},
        RightCase{"WithdrawOfUnsubmitted", Unverified, "cancel", "单据未提交,不能撤消!", suite::MsgAnswer::Ok, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanWindowTest, LocateGivesItsRightBackConfirmedOrCancelled) {
    Store(Unverified());
    plan::FrmVouch& w = Open();
    // The filter opens inside the command, so its answer is scripted first: cancelled here, then
    // confirmed without conditions, which finds the one stored plan.
    ui.ExpectFilterCancel("ST[__]Tavrel单列表");
    w.HXToolbar1_OnCommand(0, "locate", "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    ui.ExpectFilter("ST[__]Tavrel单列表", {});
    w.HXToolbar1_OnCommand(0, "locate", "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "P1");
}

TEST_F(PlanWindowTest, AnErrorInsideACommandShowsTheReadErrorAndGivesTheRightBack) {
    Store(Verified());
    plan::FrmVouch& w = OpenPlan(1);
    // The server drops the views on the table with it.
    const bool server = account.Db().GetDialect() == suite::Dialect::Server;
    account.Db().Execute(std::string("drop table MaterialAppVouchs") + (server ? " cascade" : ""));
    // The expected text is taken from the database itself by running a failing select, so it fits
    // either dialect. This works only after the drop above.
    ui.ExpectNotice("单据读取数据错误!\r\n" + testsupport::FailureOf(account.Db(), "select * from MaterialAppVouchs"),
                    std::string("提示"));
    w.HXToolbar1_OnCommand(0, "uncheck", "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    // Still finding the verifier the plan was stored with shows that the failed uncheck changed
    // nothing.
    EXPECT_EQ(Value("select chandler from qv_MaterialAppVouch where id = 1"), "审核人");
}

TEST_F(PlanWindowTest, ANumberingThatFailsAtAddSaysWhy) {
    // Card 7201 is left without a numbering rule, so the number for the new plan cannot be made
    // and the reason follows the read-error heading.
    account.Db().Execute("delete from suite_numbering_rule where cardnumber = '7201'");
    plan::FrmVouch& w = Open();
    ui.ExpectNotice("单据读取数据错误!\r\n初始化单据号码失败！");
    w.HXToolbar1_OnCommand(0, "add", "");
}

TEST_F(PlanWindowTest, ARefusedRightRefusesEveryCommandThatClaimsOne) {
    Store(Unverified());
    plan::FrmVouch& w = OpenPlan(1);
    // Another station holds every command right of the plan window.
    suite::SessionConfig other = station.config;
    // Same user, different station name: the refusal goes by the station, and its notice names
    // both.
    other.stationName = "B";
    suite::LocalLogin holder(other, station.log);
    for (int n = 1; n <= 10; ++n) {
        // Ids run from ST093301 to ST093309 and then ST093310; appending 10 to the common prefix
        // would give ST0933010.
        std::string id = n < 10 ? "ST09330" + std::to_string(n) : "ST093310";
        ASSERT_TRUE(holder.TaskExec(id, -1)) << id;
    }
    for (const char* command : {"add", "edit", "del", "august", "check", "uncheck", "close", "locate", "submit",
                                "cancel"}) {
        // Close would pass silently and cancel would complain that this plan is unsubmitted, yet
        // the notice is the one about the right: the claim comes before the look at the plan's
        // state.
        ui.ExpectNotice("[Tavrel单]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
        w.HXToolbar1_OnCommand(0, command, "");
        EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing) << command;
    }
    ui.ExpectNotice("[Tavrel单]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
    w.HXToolbar1_OnCommand(0, "add", "Copyvouch");
    holder.End();
}

TEST_F(PlanWindowTest, AddingKeepsItsRightUntilTheEditEnds) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300", "ST093301"}));
    // A save the checks refuse leaves the plan being added.
    ui.ExpectNotice("没有表体数据!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300", "ST093301"}));
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::No);
    w.HXToolbar1_OnCommand(0, "back", "");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300", "ST093301"}));
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::Yes);
    w.HXToolbar1_OnCommand(0, "back", "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    EXPECT_EQ(Pressable(w), kEmptyWindow);
}

TEST_F(PlanWindowTest, EditingKeepsItsRightUntilSaved) {
    Store(Unverified());
    plan::FrmVouch& w = OpenPlan(1);
    w.HXToolbar1_OnCommand(0, "edit", "");
    // Edit's own right, ST093302, joins the window's and stays through the cell change until the
    // save succeeds.
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300", "ST093302"}));
    Do(w, "cell 1 iquantity 7");
    ui.ExpectNotice("单据修改完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    EXPECT_EQ(Value("select iquantity from qv_MaterialAppVouchs where autoid = 11"), "7");
}

TEST_F(PlanWindowTest, ApprovingGivesItsRightBackAtOnceAndSavingEndsTheEdit) {
    Store(Unapproved());
    plan::FrmVouch& w = OpenPlan(1);
    w.HXToolbar1_OnCommand(0, "august", "");
    // Unlike edit, approval holds no right while the voucher is open for changes, so the set is
    // already back to the window's right although save and back are pressable.
    EXPECT_EQ(HeldRights(), kWindowOnly);
    EXPECT_EQ(Pressable(w), (std::set<std::string>{"save", "back", "help"}));
    ui.ExpectNotice("单据修改完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(HeldRights(), kWindowOnly);
    // The plan was stored with quantity 5 and no approved quantity; approving and saving without
    // touching a cell takes the 5 over and records the user as approver.
    EXPECT_EQ(Value("select pfiquantity from qv_MaterialAppVouchs where autoid = 11"), "5");
    EXPECT_EQ(Value("select cperf from qv_MaterialAppVouch where id = 1"), "演示用户");
    EXPECT_EQ(Pressable(w), kUnverifiedPlan);
}

}  // namespace
}  // namespace plantest
