// Printing and exporting the shown plan, the unverify guards, the workflow's side of verifying
// and the audit history.
#include "plan_window/plan_window_fixture.h"

#include "support/document_builder.h"
#include "support/flow_columns.h"

#include <filesystem>

namespace plantest {
namespace {

// Tests rely on both keys of this plan: id 1 in their SQL, and code P1 in the cdefine29 field that
// links other documents to it.
StoredPlan VerifiedPlan() { return {1, "P1", "0101", true, true, false, {{11, "0101001", "5", "5"}}}; }

TEST_F(PlanWindowTest, PrintPreviewAndExportWriteTheShownPlan) {
    Store(VerifiedPlan());
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press print");
    Do(w, "press printview");
    Do(w, "press export");
    const auto& printed = w.ctlVoucher1.Printed();
    // The entries are indexed below in the order the buttons were pressed, so the count has to be
    // right before going on.
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0].kind, "print");
    EXPECT_EQ(printed[1].kind, "preview");
    EXPECT_EQ(printed[2].kind, "export");
    for (const auto& p : printed) {
        EXPECT_TRUE(std::filesystem::exists(p.path)) << p.path;
        // The plan's code is part of each output file's name or path, so the files can be told
        // apart by plan.
        EXPECT_NE(p.path.find("P1"), std::string::npos) << p.path;
    }
    EXPECT_EQ(std::filesystem::path(printed[2].path).extension(), ".xlsx");
    EXPECT_EQ(w.ctlVoucher1.PrintRequest, "GET");
    EXPECT_NE(w.Draw().find("输出: "), std::string::npos);
}

TEST_F(PlanWindowTest, PrintingWithoutAPrintTemplateEndsWithTheReadError) {
    Store(VerifiedPlan());
    // The template list is filled while the window opens, so the print templates must be deleted
    // first. The plan itself still opens; only the list stays empty.
    account.Db().Execute("delete from VoucherTemplates where VT_CardNumber = '7201' and vt_templatemode = 1");
    plan::FrmVouch& w = OpenPlan(1);
    EXPECT_EQ(w.cboTemp.ListCount(), 0);
    ui.ExpectNotice("单据读取数据错误!\r\n没有打印模版: 请先选择单据格式和打印模版");
    Do(w, "press print");
    EXPECT_TRUE(w.ctlVoucher1.Printed().empty());
    // After the failed print, only the right held for viewing the plan is left.
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300"}));
}

TEST_F(PlanWindowTest, ChangedPrintSettingsGoIntoTheChosenTemplate) {
    Store(VerifiedPlan());
    plan::FrmVouch& w = OpenPlan(1);
    w.ctlVoucher1.UserChangePrintSettings("<settings paper='A4'/>");
    // A separate service object reads the settings back through the account's connection, so the
    // value comes from storage and not from the window. Template 2 is the one the window has
    // selected, and a missing value becomes an empty string that fails the comparison.
    suite::LocalVoucherTemplate service(station.log);
    EXPECT_EQ(service.DeviceCapabilities(account.ConnectionText(), "2").value_or(""), "<settings paper='A4'/>");
}

TEST_F(PlanWindowTest, UnverifyIsRefusedOnceRequisitionsWereMade) {
    Store(VerifiedPlan());
    // Material outbound documents do not count; material requisitions do.
    testsupport::DocumentBuilder(account.Db(), testsupport::kStockRecord)
        .Id(1)
        .Line(testsupport::DocumentLine(1).Item("0101001").Quantity("1").Set("cdefine29", "P1"))
        .InsertLines();
    plan::FrmVouch& w = OpenPlan(1);
    ui.ExpectNotice("单据弃审完成!");
    // The outbound line carries the same item, quantity and P1 link as the requisition added
    // later, so the kind of document alone decides whether unverifying is refused.
    w.HXToolbar1_OnCommand(0, "uncheck", "");

    ui.ExpectNotice("单据审核完成!");
    // The plan is verified again because the second attempt needs a verified plan to start from.
    w.HXToolbar1_OnCommand(0, "check", "");
    testsupport::DocumentBuilder(account.Db(), testsupport::kMaterialRequisition)
        .Id(1)
        .Line(testsupport::DocumentLine(1).Item("0101001").Quantity("1").Set("cdefine29", "P1"))
        .InsertLines();
    ui.ExpectNotice("已进行领料申请,无法取消审核!");
    w.HXToolbar1_OnCommand(0, "uncheck", "");
    // The verifier's name is still stored, so the refused attempt changed nothing.
    EXPECT_EQ(Value("select chandler from qv_MaterialAppVouch where id = 1"), "演示用户");
}

TEST_F(PlanWindowTest, WithAReleasedFlowCheckVerifiesOnlyPlansSavedBeforeIt) {
    ReleaseFlow();
    // The three plans differ in their last two values: P1 is free of the flow, P2 is controlled
    // but not submitted, and P3 is controlled and submitted. Their ids put them in the order in
    // which nextpage walks through them.
    StoredPlan before{1, "P1", "0101", true, false, false, {{11, "0101001", "5", "5"}}, flow::kNotSubmitted, flow::kFree};
    StoredPlan underFlow{2, "P2", "0101", true, false, false, {{21, "0101001", "5", "5"}}, flow::kNotSubmitted, flow::kControlled};
    StoredPlan submitted{3, "P3", "0101", true, false, false, {{31, "0101001", "5", "5"}}, flow::kSubmitted, flow::kControlled};
    Store(before);
    Store(underFlow);
    Store(submitted);

    plan::FrmVouch& w = OpenPlan(1);
    ui.ExpectNotice("单据审核完成!");
    w.HXToolbar1_OnCommand(0, "check", "");
    EXPECT_EQ(Value("select chandler from qv_MaterialAppVouch where id = 1"), "演示用户");

    w.HXToolbar1_OnCommand(0, "nextpage", "");
    ui.ExpectNotice("此单据尚未进入审批流程!");
    // A controlled plan that was never submitted is neither verified nor sent to an approver; only
    // the notice appears.
    w.HXToolbar1_OnCommand(0, "check", "");

    // A submitted plan opens the audit task view instead.
    w.HXToolbar1_OnCommand(0, "nextpage", "");
    // Earlier steps may have sent messages too, so the check compares with a count taken just
    // before the command.
    size_t before_messages = station.portal->Transmitted().size();
    ui.ExpectNotice("单据受审批流控制,已打开审批任务,由审批人审批!");
    w.HXToolbar1_OnCommand(0, "check", "");
    EXPECT_GT(station.portal->Transmitted().size(), before_messages);
    // The empty verifier shows that the window left the decision to the approver. The next check
    // shows that the attempt left no extra right held.
    EXPECT_EQ(Value("select chandler from qv_MaterialAppVouch where id = 3"), "");
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300"}));
}

// A flow released while a plan is shown (by another station): the person's next action finds
// 提交 offered, without a refresh, and the submission goes through.
TEST_F(PlanWindowTest, AFlowReleasedWhileThePlanIsShownOffersSubmitAtOnce) {
    // The plan is stored as free of the flow, and it can still be submitted once a flow is
    // released.
    Store({1, "P1", "0101", true, false, false, {{11, "0101001", "5", "5"}}, flow::kNotSubmitted, flow::kFree});
    plan::FrmVouch& w = OpenPlan(1);
    EXPECT_EQ(Pressable(w).count("submit"), 0u);
    ReleaseFlow();
    ui.ExpectNotice("提交成功");
    Do(w, "press submit");
    // The button goes away again because the plan is now submitted, so it cannot be submitted
    // twice.
    EXPECT_EQ(Pressable(w).count("submit"), 0u);
    EXPECT_EQ(Value("select iverifystate from qv_MaterialAppVouch where id = 1"), flow::Text(flow::kSubmitted));
}

TEST_F(PlanWindowTest, AddingUnderAReleasedFlowMarksThePlanControlled) {
    ReleaseFlow();
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    // The mark is set as soon as adding starts, before anything is saved.
    EXPECT_EQ(w.ctlVoucher1.headerText("iswfcontrolled"), flow::Text(flow::kControlled));
}

TEST_F(PlanWindowTest, AuditHistoryOnlyForPlansInTheWorkflow) {
    Store(VerifiedPlan());
    plan::FrmVouch& w = OpenPlan(1);
    ui.ExpectNotice("此单据尚未进入审批流程!");
    w.HXToolbar1_OnCommand(0, "seekcheck", "");

    testsupport::WriteFlowColumns(account.Db(), 1, flow::kSubmitted, flow::kControlled);
    // The columns were written straight to the database, so the window has to read the plan again
    // before its check can see them.
    w.HXToolbar1_OnCommand(0, "refresh", "");
    size_t before = station.portal->Transmitted().size();
    // The plan's columns say submitted, but the workflow holds no flow of it.
    ui.ExpectNotice("该单据未进入审批流!");
    w.HXToolbar1_OnCommand(0, "seekcheck", "");
    // Two messages are expected even though the notice reports no flow: first the one that opens
    // the history view, then the query for it. The exact count also protects the indexing below.
    ASSERT_EQ(station.portal->Transmitted().size(), before + 2);
    EXPECT_NE(station.portal->Transmitted()[before].second.find("AuditHistoryView"), std::string::npos);
    EXPECT_NE(station.portal->Transmitted()[before + 1].second.find("DocQueryAuditHistory"), std::string::npos);
}

TEST_F(PlanWindowTest, ButtonsWithoutACommandDoNothing) {
    Store(VerifiedPlan());
    plan::FrmVouch& w = OpenPlan(1);
    // No notice is queued for these keys, and "nothing" stands for a key that no button has.
    for (const char* key : {"submit1", "cmakevouch", "localvouch", "nothing"}) w.HXToolbar1_OnCommand(0, key, "");
    // The top-level 下查 acts as the linked-query item: nothing was made from the plan.
    ui.ExpectNotice("不存在领料申请单!");
    Do(w, "press next");
    // The plan is still on screen, so neither the ignored keys nor the empty query moved the
    // window away from it.
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "P1");
}

}  // namespace
}  // namespace plantest
