// Opening the plan window (empty, on the last plan, by id), closing it, hot keys that need the
// window's state, and the portal's audit message.
#include "plan_window/plan_window_fixture.h"

namespace plantest {
namespace {

StoredPlan Plan(long long id, const std::string& code) { return {id, code, "0101", true, false, false, {{id * 10, "0101001", "5"}}}; }

TEST_F(PlanWindowTest, OpensEmptyWithOnlyTheButtonsOfAnEmptyWindow) {
    // A plan exists, so the empty header below shows that opening did not load it, not that there
    // was nothing to load.
    Store(Plan(1, "P1"));
    plan::FrmVouch& w = Open();
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "");
    EXPECT_EQ(Pressable(w), kEmptyWindow);
    EXPECT_FALSE(w.Toolbar1.Buttons("planexport").Visible);
    EXPECT_EQ(w.Toolbar1.Buttons("localvouch").ButtonMenus("next").Text, "领料申请单");
    EXPECT_EQ(w.cboTemp.Text(), "2  Tavrel单打印模版") << "a browsing window lists the print templates";
    EXPECT_EQ(w.Toolbar1.Buttons("add").Tag, "IEDIT|add");
    EXPECT_TRUE(w.Toolbar1.Buttons("submit1").Tag.empty());
}

TEST_F(PlanWindowTest, OptionsAndImportSettingsShapeTheToolbar) {
    // The settings must be in place before Open, because the toolbar is checked straight after it
    // with no refresh. The 7245 option set to 1 turns the follow-up document from 领料申请单, its text
    // without the option, into 材料出库单, and the qv_std row is what makes planexport visible.
    SetOption("EQ", "603", "");
    SetOption("ST", "7245", "1");
    account.Db().Execute("insert into qv_std(id, cname) values(1, 'cinvcode')");
    plan::FrmVouch& w = Open();
    EXPECT_FALSE(w.Toolbar1.Buttons("cmakevouch").Visible) << "no work-plan link of the equipment module";
    EXPECT_TRUE(w.Toolbar1.Buttons("planexport").Visible);
    EXPECT_EQ(w.Toolbar1.Buttons("localvouch").ButtonMenus("next").Text, "材料出库单");
}

TEST_F(PlanWindowTest, OpensOnTheLastPlanOnlyForVouchViewModeLast) {
    Store(Plan(1, "P1"));
    Store(Plan(4, "P4"));
    struct {
        const char* value;  // nullptr: no option row at all
        // The match is exact: "last" in lower case opens an empty window, just like an empty value
        // or a missing row.
        const char* shown;
    } cases[] = {{"Last", "P4"}, {"last", ""}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        // The option outlives each round, so the round without a value has to delete the row left
        // by the earlier ones.
        if (c.value)
            SetOption("ST", "VouchViewMode", c.value);
        else
            account.Db().Execute("delete from accinformation where csysid = 'ST' and cname = 'VouchViewMode'");
        plan::FrmVouch& w = Open();
        EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), c.shown) << (c.value ? c.value : "no row");
        // An empty expected code means no plan is shown, so its first character picks the expected
        // button set.
        EXPECT_EQ(Pressable(w), *c.shown ? kUnverifiedPlan : kEmptyWindow) << (c.value ? c.value : "no row");
        // Each round needs a window that opens under its own option value. The reference w must
        // not be used after this.
        station.portal->CloseTab(station.portal->CurrentTab());
    }
}

TEST_F(PlanWindowTest, OpensAPlanByItsIdWithItsButtons) {
    StoredPlan closed = Plan(3, "P3");
    closed.verified = true;
    closed.closed = true;
    Store(closed);
    plan::FrmVouch& w = OpenPlan(3);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "P3");
    // A closed plan has the buttons of a verified one, except that open takes the place of close.
    // The set is copied so the shared constant stays as it is for the other tests.
    std::set<std::string> expected = kVerifiedPlan;
    expected.erase("close");
    expected.insert("open");
    EXPECT_EQ(Pressable(w), expected);
}

TEST_F(PlanWindowTest, ALineBalancedWithoutPurchaseSaysSoInTheRequisitionColumn) {
    StoredPlan balanced = Plan(1, "P1");
    balanced.verified = true;
    // The stored marker "bsuscess" on the first line is replaced by a text on screen, while the
    // second line's requisition number is shown unchanged. The marker has to match this exact
    // spelling. Body rows are counted from 1.
    balanced.lines = {{11, "0101001", "10", "10", "bsuscess"}, {12, "0101002", "5", "5", "0000000001"}};
    Store(balanced);
    plan::FrmVouch& w = OpenPlan(1);
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "cpcode"), "参与平衡不需采购");
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "cpcode"), "0000000001");
}

TEST_F(PlanWindowTest, ClosingWhileBrowsingAsksNothing) {
    Store(Plan(1, "P1"));
    OpenPlan(1);
    EXPECT_TRUE(station.portal->CloseTab(station.portal->CurrentTab()));
    EXPECT_TRUE(station.portal->Tabs().empty());
    // Viewing a plan holds a right of its own, so an empty set shows that closing gave it back.
    EXPECT_TRUE(HeldRights().empty());
}

// All three answers are tried on one window, which works because w stays valid until CloseTab
// returns true.
TEST_F(PlanWindowTest, ClosingWhileAddingAsksToSave) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "N1", {"0101001"});

    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::Cancel);
    EXPECT_FALSE(station.portal->CloseTab(0));
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);

    // Yes with a plan the save refuses: the same edit stays on screen.
    Do(w, "head crdcode");
    // Yes runs the normal save. The header field crdcode was just cleared, so the save stops with
    // the notice about the empty 需求类型编码, and that refusal in turn makes CloseTab return false.
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::Yes);
    ui.ExpectNotice("需求类型编码不能为空!");
    EXPECT_FALSE(station.portal->CloseTab(0));
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "N1");

    // No: the plan is lost and the adding right goes with the window.
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::No);
    EXPECT_TRUE(station.portal->CloseTab(0));
    EXPECT_TRUE(station.portal->Tabs().empty());
    EXPECT_TRUE(HeldRights().empty());
    // Neither the refused save nor the discarded edit may leave a row behind.
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "0");
}

TEST_F(PlanWindowTest, AStationEndingFreesAWindowThatRefusedToClose) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "N1", {"0101001"});
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::Cancel);
    // CloseAll asks the same question as closing a single tab, and Cancel keeps the tab open.
    EXPECT_FALSE(station.portal->CloseAll());
    EXPECT_EQ(station.portal->Tabs().size(), 1u);

    // Unlike CloseAll, this takes no answer into account: no reply is queued, the window goes, and
    // the unsaved plan is dropped instead of stored.
    station.portal->UnloadAll();
    EXPECT_TRUE(station.portal->Tabs().empty());
    EXPECT_TRUE(HeldRights().empty()) << "the adding right went with the window";
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "0");
}

TEST_F(PlanWindowTest, ClosingWithYesSavesThePlan) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "N1", {"0101001"});
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::Yes);
    // The save's notice follows the question, so both are queued before CloseTab, which succeeds
    // only once the plan is stored.
    ui.ExpectNotice("单据保存完成!");
    EXPECT_TRUE(station.portal->CloseTab(0));
    EXPECT_EQ(Value("select ccode from qv_MaterialAppVouch"), "N1");
}

TEST_F(PlanWindowTest, DelRunsWhileBrowsingAShownPlanWhateverItsButton) {
    Store(Plan(1, "P1"));
    plan::FrmVouch& w = OpenPlan(1);
    // With the button disabled, the confirmation that still appears proves that the key does not
    // depend on the button's state.
    w.Toolbar1.Enable("del", false);
    // Answering No keeps the plan, which the count at the end relies on.
    ui.ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::No);
    Do(w, "key Del");
    w.HXToolbar1_OnCommand(0, "add", "");
    EXPECT_THROW(Do(w, "key Del"), suite::Error);  // adding: nothing, and it says why
    // Abandoning the new plan leaves the window empty instead of going back to P1, which gives the
    // third state to try the key in.
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::Yes);
    Do(w, "key Ctrl+G");
    EXPECT_THROW(Do(w, "key Del"), suite::Error);  // nothing shown: nothing, and it says why
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "1");
}

TEST_F(PlanWindowTest, F1ShowsTheHelpTopicWhateverTheButtons) {
    plan::FrmVouch& w = Open();
    plan::DisableAllButHelp(w.Toolbar1);
    // DisableAllButHelp leaves this one button enabled, so it is switched off separately to prove
    // the key works without it.
    w.Toolbar1.Enable("help", false);
    Do(w, "key F1");
    // The cast to a reference throws if the station was set up with another help viewer, so the
    // test cannot go on with the wrong one.
    auto& help = dynamic_cast<suite::RecordingHelpViewer&>(station.services->Help());
    ASSERT_EQ(help.Topics().size(), 1u);
    EXPECT_EQ(help.Topics()[0].topic, "Tavrel单.htm");
    EXPECT_NE(help.Topics()[0].file.find("XJ.HELP.CHM"), std::string::npos);
}

TEST_F(PlanWindowTest, AnAuditMessageReloadsOnlyWhileBrowsing) {
    Store(Plan(1, "P1"));
    plan::FrmVouch& w = OpenPlan(1);
    // The row changes behind the window's back, so the new memo can appear only if the message
    // made the window read the plan again.
    account.Db().Execute("update qv_MaterialAppVouch set cmemo = '审批后' where id = 1");
    station.portal->PostMessage("DocAuditComplete", "<Message/>");
    EXPECT_EQ(w.ctlVoucher1.headerText("cmemo"), "审批后");

    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "N1", {"0101001"});
    // A reload here would overwrite the typed plan, so the state, the header and the body line are
    // each checked to have survived.
    station.portal->PostMessage("DocAuditComplete", "<Message/>");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "N1");
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "cinvcode"), "0101001");
}

TEST_F(PlanWindowTest, AClosedWindowNoLongerHearsAuditMessages) {
    Store(Plan(1, "P1"));
    OpenPlan(1);
    ASSERT_TRUE(station.portal->CloseTab(0));
    // The closed window's handler is gone (a call into it would touch a freed window); the window
    // opened after it hears the message and reloads.
    plan::FrmVouch& reopened = OpenPlan(1);
    // The update comes after the reopening; done earlier, the new memo would already be there from
    // opening and would prove nothing about the message.
    account.Db().Execute("update qv_MaterialAppVouch set cmemo = '审批后' where id = 1");
    station.portal->PostMessage("DocAuditComplete", "<Message/>");
    EXPECT_EQ(station.portal->Tabs().size(), 1u);
    EXPECT_EQ(reopened.ctlVoucher1.headerText("cmemo"), "审批后");
}

}  // namespace
}  // namespace plantest
