// Adding, copying, approving, saving and abandoning a plan in the window.
#include "plan_window/plan_window_fixture.h"

#include <optional>

#include "plan/store/plan_changes.h"
#include "plan/store/plan_state.h"
#include "suite/base/decimal.h"
#include "support/bad_texts.h"
#include "support/control_texts.h"
#include "support/table_snapshot.h"

namespace plantest {
namespace {

// Drives a plan window through its toolbar, keys and context menu, and checks the voucher control,
// the buttons that can be pressed and the rows stored in the account. A test usually stores a plan
// or starts one with add, types into it with Do or TypePlan, then saves or abandons it. Notices,
// questions and menu choices are scripted on `ui` before the action that raises them. After a
// refusal the tests read the control again, and often the tables, to show what was kept.
TEST_F(PlanWindowTest, AddShowsAnEmptyPlanWithItsDefaults) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    suite::VoucherControl& c = w.ctlVoucher1;
    EXPECT_EQ(c.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(c.headerText("cmaker"), "演示用户");
    EXPECT_EQ(c.headerText("ddate"), "2026-12-14");
    EXPECT_EQ(c.headerText("bappend"), "否");
    EXPECT_EQ(c.headerText("vt_id"), "1");
    EXPECT_EQ(c.headerText("iswfcontrolled"), "") << "no flow released";
    // The approved quantity is closed while a plan is being added; approving is what opens it, as
    // ApprovingFillsApprovedQuantitiesAndAmounts shows.
    EXPECT_FALSE(c.GetItem("pfiquantity", 1).Editable);
    EXPECT_EQ(w.cboTemp.Text(), "1  Tavrel单显示模版");
    EXPECT_EQ(Pressable(w), kEditing);
}

// With manual numbering the code starts empty and open. Otherwise 0001 is offered, and `retake`
// decides whether a person may type over it.
TEST_F(PlanWindowTest, TheNumberingDecidesTheCodeOfANewPlan) {
    struct {
        const char* name;
        bool manual, retake;
        const char* code;
        bool editable;
    } cases[] = {
        {"typed", true, true, "", true},
        {"numbered", false, false, "0001", false},
        {"numbered, retaken on duplicates", false, true, "0001", true},
    };
    for (const auto& c : cases) {
        UseNumbering(c.manual, c.retake);
        plan::FrmVouch& w = Open();
        w.HXToolbar1_OnCommand(0, "add", "");
        EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), c.code) << c.name;
        EXPECT_EQ(w.ctlVoucher1.HeaderItemEnabled("ccode"), c.editable) << c.name;
        // Each new plan is abandoned unsaved, so no number is used up and the third case is
        // offered 0001 just as the second was.
        ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::Yes);
        w.HXToolbar1_OnCommand(0, "back", "");
        station.portal->CloseTab(station.portal->CurrentTab());
    }
}

// This is the numbered case without retaking, where the code is closed to typing, so the header is
// filled item by item and no code is typed.
TEST_F(PlanWindowTest, ANumberedPlanTakesItsCodeWhenSaved) {
    UseNumbering(false, false);
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    Do(w, "head cdepcode 0101");
    Do(w, "head crdcode 01");
    Do(w, "cell 1 cinvcode 0101001");
    Do(w, "cell 1 iquantity 3");
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    EXPECT_EQ(Value("select ccode from qv_MaterialAppVouch"), "0001");
    // The code shown at "add" was a preview: the next plan is offered the next number.
    w.HXToolbar1_OnCommand(0, "add", "");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "0002");
}

TEST_F(PlanWindowTest, SavingShowsTheSavedPlanWithTheButtonsOfItsState) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "N1", {"0101001", "0201001"});
    ui.ExpectNotice("单据保存完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "N1");
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 2);
    EXPECT_EQ(Pressable(w), kUnverifiedPlan) << "an unverified plan cannot be closed";
    // Adding shows template 1, the display one; back in browsing the box moves to template 2, the
    // print one.
    EXPECT_EQ(w.cboTemp.Text(), "2  Tavrel单打印模版");
}

// Three saves in turn: a code of 31 characters is refused, the same plan with 30 is taken, and a
// plan whose single line has no item is refused.
TEST_F(PlanWindowTest, SaveRefusesLongCodesAndPlansWithoutLines) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, std::string(31, 'A'), {"0101001"});
    ui.ExpectNotice("单据号超长,请检查单据号规则!");
    w.HXToolbar1_OnCommand(0, "save", "");
    // The refused save leaves the window adding, so the code can be corrected below without typing
    // the plan again.
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);

    Do(w, "head ccode " + std::string(30, 'A'));
    // Typing a quantity into a line without an item raises this notice, but the line stays in the
    // control until the save.
    ui.ExpectNotice("请先输入存货信息!");
    Do(w, "cell 2 iquantity 4");  // a line without an item goes at save
    ui.ExpectNotice("单据保存完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    // Two lines were in the control and one is stored: the line without an item was dropped.
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs"), "1");

    w.HXToolbar1_OnCommand(0, "add", "");
    ui.ExpectNotice("请先输入存货信息!");
    Do(w, "cell 1 iquantity 4");
    ui.ExpectNotice("没有表体数据!");
    w.HXToolbar1_OnCommand(0, "save", "");
    // The line without an item is removed before the lines are counted, so the refused save leaves
    // the body empty.
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 0);
}

// Bytes that are no text never reach a plan: each item or cell they are typed into says so by
// name and keeps what it had, the rest of what was typed stays, and the save stores the text.
TEST_F(PlanWindowTest, TypedBytesThatAreNoTextAreRefusedByTheItem) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "P1", {"0101001"});
    // The memo and the free cell get texts first, so that keeping the old value can be told from
    // being cleared.
    Do(w, "head cmemo 备用");
    Do(w, "cell 1 cdefine22 甲");
    suite::VoucherControl& c = w.ctlVoucher1;
    // Taken before the first bad input and compared after the last, to show that no refusal wrote
    // to the account.
    const std::string before = testsupport::TableSnapshot(account.Db());
    for (const testsupport::BadText& bad : testsupport::BadTexts()) {
        SCOPED_TRACE(bad.name);
        ui.ExpectNotice("备注: 不是有效的文字");
        EXPECT_FALSE(c.UserEditHeader("cmemo", bad.bytes));
        ui.ExpectNotice("部门编码: 不是有效的文字");
        EXPECT_FALSE(c.UserEditHeader("cdepcode", bad.bytes));
        // A notice about a cell starts with its line number, one about a header item with the
        // caption alone.
        ui.ExpectNotice("第1行 存货编码: 不是有效的文字");
        EXPECT_FALSE(c.UserEditCell(1, "cinvcode", bad.bytes));
        ui.ExpectNotice("第1行 表体自定义项1: 不是有效的文字");
        EXPECT_FALSE(c.UserEditCell(1, "cdefine22", bad.bytes));
        EXPECT_EQ(c.headerText("cmemo"), "备用");
        EXPECT_EQ(c.headerText("cdepcode"), "0101");
        EXPECT_EQ(c.bodyText(1, "cinvcode"), "0101001");
        EXPECT_EQ(c.bodyText(1, "cdefine22"), "甲");
    }
    EXPECT_EQ(testsupport::TableSnapshot(account.Db()), before);
    ui.ExpectNotice("单据保存完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(Value("select cmemo || '/' || cdepcode from qv_MaterialAppVouch"), "备用/0101");
    EXPECT_EQ(Value("select cinvcode || '/' || cdefine22 from qv_MaterialAppVouchs"), "0101001/甲");
}

// The pieces open or close by the unit group of the item just typed into the line, without the
// line being left first; a refused cell is named by the caption a person reads.
TEST_F(PlanWindowTest, PiecesFollowTheItemJustTypedIntoTheLine) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    Do(w, "head 部门编码 0102");
    Do(w, "cell 1 存货编码 0301001");  // 复印纸, auxiliary unit 箱 at a fixed rate of 5
    Do(w, "cell 1 件数 2");
    suite::VoucherControl& c = w.ctlVoucher1;
    EXPECT_EQ(c.ShownBodyText(1, "inum"), "2.00");
    // Two pieces at the fixed rate of 5 make a quantity of 10, worked out from the pieces without
    // a quantity being typed.
    EXPECT_EQ(c.ShownBodyText(1, "iquantity"), "10.00");

    // The same line given an item of one unit closes them at once; typed by caption or by key.
    Do(w, "cell 1 存货编码 0101001");
    for (const char* typed : {"件数", "inum"}) {
        // A closed cell makes Do throw, unlike a refused value, which raises a notice; reaching
        // ADD_FAILURE means the cell was still open.
        try {
            Do(w, std::string("cell 1 ") + typed + " 3");
            ADD_FAILURE() << typed << " was accepted";
        } catch (const suite::Error& e) {
            // The message carries the caption 件数 for both spellings, so typing the key inum does
            // not bring the key into what a person reads.
            EXPECT_STREQ(e.what(), "表体单元不可编辑: 1 件数 (存货的计量单位组无换算)");
        }
    }
}

// Control characters typed into an item or a cell (the memo of a planner who would clear the
// approver's screen, a tab or a carriage return in a code) are refused by name as bytes that are
// no text are; the item keeps what it had and nothing raw is stored.
TEST_F(PlanWindowTest, TypedControlCharactersAreRefusedByTheItem) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "P1", {"0101001"});
    Do(w, "head cmemo 备用");
    suite::VoucherControl& c = w.ctlVoucher1;
    // Each control text brings its own refusal wording, which follows the caption of the item; the
    // three notices must come in the order of the three edits.
    for (const testsupport::ControlText& t : testsupport::ControlTexts()) {
        SCOPED_TRACE(t.name);
        ui.ExpectNotice(std::string("备注: ") + t.refusal);
        EXPECT_FALSE(c.UserEditHeader("cmemo", t.bytes));
        ui.ExpectNotice(std::string("单据编号: ") + t.refusal);
        EXPECT_FALSE(c.UserEditHeader("ccode", t.bytes));
        ui.ExpectNotice(std::string("第1行 存货编码: ") + t.refusal);
        EXPECT_FALSE(c.UserEditCell(1, "cinvcode", t.bytes));
        EXPECT_EQ(c.headerText("cmemo"), "备用");
        EXPECT_EQ(c.headerText("ccode"), "P1");
        EXPECT_EQ(c.bodyText(1, "cinvcode"), "0101001");
    }
    ui.ExpectNotice("单据保存完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(Value("select ccode || '/' || cmemo from qv_MaterialAppVouch"), "P1/备用");
    EXPECT_EQ(Value("select cinvcode from qv_MaterialAppVouchs"), "0101001");
}

TEST_F(PlanWindowTest, SaveRefusesARequirementTypeStoppedSinceItWasTyped) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    TypePlan(w, "P1", {"0101001"});
    Do(w, "head crdcode 01");
    // Stopped directly in the table after the type was typed and accepted, so it is the check made
    // at save that has to catch it.
    account.Db().Execute("update qv_xq set buse = 1 where cneedid = '01'");
    ui.ExpectNotice("需求类型[01]已停用!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.headerText("crdcode"), "01") << "what was typed stays";
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "0");
}

TEST_F(PlanWindowTest, CopyKeepsThePlanAndClearsWhatWasDoneWithIt) {
    StoredPlan source{1, "P1", "0102", true, true, true, {{11, "0101001", "5", "5", "PR001"}}};
    Store(source);
    // Gives the line values in the fields that a copy must drop; without them, the empty texts
    // checked below would prove nothing about clearing.
    account.Db().Execute(
        "update qv_MaterialAppVouchs set cbcloser = '关闭人', foutquantity = 2, fkoutquantity = 3, iusecurrent = 1,"
        " doutdate = '2026-12-10' where autoid = 11");
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press add Copyvouch");
    suite::VoucherControl& c = w.ctlVoucher1;
    EXPECT_EQ(c.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(Pressable(w), kEditing);
    for (const char* key : {"id", "ccode", "chandler", "ccloser", "cperf", "cperfdate", "dveridate"})
        EXPECT_EQ(c.headerText(key), "") << key;
    // These two go back to their starting values and not to blank: not submitted, and a return
    // count of 0.
    EXPECT_EQ(c.headerText("iverifystate"), flow::Text(flow::kNotSubmitted));
    EXPECT_EQ(c.headerText("ireturncount"), "0");
    EXPECT_EQ(c.headerText("cdepcode"), "0102");
    EXPECT_EQ(c.headerText("cmaker"), "演示用户");
    ASSERT_EQ(c.BodyRowCount(), 1);
    for (const char* key : {"autoid", "pfiquantity", "cpcode", "cbcloser", "foutquantity", "fkoutquantity",
                            "iusecurrent", "doutdate"})
        EXPECT_EQ(c.bodyText(1, key), "") << key;
    // The requested 5 is kept while the approved 5 is cleared, so the copy has to be approved on
    // its own.
    EXPECT_EQ(c.bodyText(1, "iquantity"), "5");
    EXPECT_EQ(c.bodyText(1, "cinvcode"), "0101001");

    // The copy has no code, and this numbering has a person type it, so one is needed before the
    // save.
    Do(w, "head ccode P2");
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    // The copy is saved under id 2 beside its source, id 1, and the cleared texts are stored as
    // null and not as empty strings.
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs where id = 2 and cpcode is null and cbcloser is null"),
              "1");
}

TEST_F(PlanWindowTest, CopyingAnEmptyWindowChangesNothing) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "Copyvouch");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(Pressable(w), kEmptyWindow);
    // One right is held afterwards, so a copy that found no plan to copy does not keep another.
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST093300"}));
}

TEST_F(PlanWindowTest, ApprovingFillsApprovedQuantitiesAndAmounts) {
    StoredPlan p{1, "P1", "0101", false, false, false, {{11, "0101001", "5"}, {12, "0201001", "8", "6"}}};
    Store(p);
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "key Ctrl+P");
    suite::VoucherControl& c = w.ctlVoucher1;
    EXPECT_EQ(c.VoucherState(), suite::kVoucherEditing);
    EXPECT_EQ(c.bodyText(1, "pfiquantity"), "5");
    // The amounts follow the approved quantity: 5 gives 10 here and 15 for tprice, that is 2 and 3
    // a unit.
    EXPECT_EQ(c.bodyText(1, "pprice"), "10");
    EXPECT_EQ(c.bodyText(1, "tprice"), "15");
    EXPECT_EQ(c.bodyText(2, "pfiquantity"), "6") << "an approved quantity stays";
    EXPECT_EQ(c.bodyText(2, "pprice"), "12");
    EXPECT_EQ(c.headerText("cperf"), "演示用户");
    // Approving turns the editable cells round: the approved quantity opens, while the requested
    // quantity and the department close.
    EXPECT_TRUE(c.GetItem("pfiquantity", 1).Editable);
    EXPECT_FALSE(c.GetItem("iquantity", 1).Editable);
    EXPECT_FALSE(c.HeaderItemEnabled("cdepcode"));

    // Abandoned: the plan as stored, and the approved quantity read-only again.
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::Yes);
    // Abandoning has to undo the approver, the filled quantity and the swapped cells together; a
    // cell left open would let the approved quantity be typed while browsing.
    Do(w, "key Ctrl+G");
    EXPECT_EQ(c.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(c.headerText("cperf"), "");
    EXPECT_EQ(c.bodyText(1, "pfiquantity"), "");
    EXPECT_FALSE(c.GetItem("pfiquantity", 1).Editable);
    EXPECT_TRUE(c.GetItem("iquantity", 1).Editable);
}

// An approval is of the lines as they were: an edit that resets an approved quantity (a quantity
// entered again) or adds a line saves the plan without its approval and says so; an edit that
// leaves the approved quantities, or that option 7234 approves again on the spot, keeps it.
TEST_F(PlanWindowTest, AnEditThatResetsAnApprovedQuantityTakesTheApprovalBack) {
    const std::string takenBack = "单据[P1]有行的批复数量已清零或尚未批复, 批复已取消: 请重新批复后再提交或审核!";
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        bool autoApprove;
        std::string approver;  // stored after the save
        // Written in the order of the lines with a blank between them, so "0 6" means the first
        // line was reset and the second kept its 6.
        std::string approved;  // the lines' approved quantities after the save
    };
    const Case cases[] = {
        {"quantity entered again", {"cell 1 iquantity 5"}, false, "", "0 6"},
        {"quantity changed", {"cell 2 iquantity 9"}, false, "", "5 0"},
        {"line added", {"cell 3 cinvcode 0101002", "cell 3 iquantity 2"}, false, "", "5 6 0"},
        {"memo only", {"head cmemo 补充说明"}, false, "审核人", "5 6"},
        {"approved again by option 7234", {"cell 2 iquantity 9"}, true, "演示用户", "5 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan is stored again under id 1 for each case, so the rows of the case before must
        // go first.
        account.Db().Execute("delete from qv_MaterialAppVouchs");
        account.Db().Execute("delete from qv_MaterialAppVouch");
        SetOption("ST", "7234", c.autoApprove ? "1" : "0");
        Store({1, "P1", "0101", true, false, false, {{11, "0101001", "5", "5"}, {12, "0201001", "8", "6"}}});
        plan::FrmVouch& w = OpenPlan(1);
        Do(w, "press edit");
        for (const std::string& line : c.typed) Do(w, line);
        ui.ExpectNotice("单据修改完成!");
        // The second notice is scripted just where the approval is lost; in the other cases the
        // save must not raise it.
        if (c.approver.empty()) ui.ExpectNotice(takenBack);
        Do(w, "press save");
        EXPECT_EQ(Value("select coalesce(cperf, '') from qv_MaterialAppVouch where id = 1"), c.approver);
        if (c.approver.empty()) {
            // The date of the approval goes with the approver, so no half of an approval is left
            // behind.
            EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch where id = 1 and cperfdate is null"), "1");
        }
        std::string approved;
        // Ordered by autoid, so an added line comes last. Passing through Decimal drops
        // differences in how a number is stored, and a null is spelled out so that it cannot pass
        // for a 0.
        suite::Recordset rs =
            account.Db().Query("select pfiquantity from qv_MaterialAppVouchs where id = 1 order by autoid");
        for (; !rs.Eof(); rs.MoveNext())
            approved += (approved.empty() ? "" : " ") +
                        (rs.Field(0).IsNull() ? std::string("<null>") : suite::Decimal::Parse(rs.Field(0).Text())->ToString());
        EXPECT_EQ(approved, c.approved);
        // The window must agree with the table: the header is read back after the save and must
        // not still show the old approver.
        EXPECT_EQ(w.ctlVoucher1.headerText("cperf"), c.approver);
    }
}

// A plan whose approval was taken back is neither verified nor submitted until it is approved
// again; approved again, it is verified.
TEST_F(PlanWindowTest, APlanWhoseApprovalWasTakenBackIsApprovedAgainBeforeItIsVerifiedOrSubmitted) {
    // The plan starts approved at 5 of 5. Changing the quantity to 7 takes the approval back,
    // after which verifying, submitting and the store's own rule are tried in turn, before the
    // plan is approved again and verified.
    Store({1, "P1", "0101", true, false, false, {{11, "0101001", "5", "5"}}});
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "press edit");
    Do(w, "cell 1 iquantity 7");
    ui.ExpectNotice("单据修改完成!");
    ui.ExpectNotice("单据[P1]有行的批复数量已清零或尚未批复, 批复已取消: 请重新批复后再提交或审核!");
    Do(w, "press save");

    ui.ExpectNotice("未批复单据不能审核!");
    Do(w, "press check");
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch where id = 1 and chandler is null"), "1");
    // The plan store refuses it too, whatever window asks.
    std::optional<plan::PlanState> state = plan::ReadPlanState(account.Db(), 1LL);
    // The state is dereferenced below, so a plan that was not found has to end the test here.
    ASSERT_TRUE(state);
    EXPECT_EQ(plan::RefusalOf(*state, plan::PlanChange::Submit), std::optional<std::string>("未批复单据不能提交!"));
    EXPECT_EQ(plan::RefusalOf(*state, plan::PlanChange::Verify), std::optional<std::string>("未批复单据不能审核!"));
    // Without its approval the plan is described as merely entered.
    EXPECT_EQ(plan::StateWords(*state), "录入");
    // A flow is released so that the submit is refused for the missing approval and not for a
    // missing flow. The release is deleted again below, so the last steps run with no flow, as the
    // first ones did.
    ReleaseFlow();
    ui.ExpectNotice("未批复单据不能提交!");
    w.HXToolbar1_OnCommand(0, "submit", "");
    // A null state is read as 0, so the check holds whether the refused submit left the column
    // null or 0.
    EXPECT_EQ(Value("select coalesce(iverifystate, 0) from qv_MaterialAppVouch where id = 1"), flow::Text(flow::kNotSubmitted));
    account.Db().Execute("delete from q9workflow.Table_WorkFlowRelease");

    Do(w, "key Ctrl+P");
    // The edit had reset the approved quantity to 0, which counts as not yet approved, so
    // approving fills in the new 7; a quantity still approved would have been left alone.
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "pfiquantity"), "7");
    ui.ExpectNotice("单据修改完成!");
    Do(w, "press save");
    EXPECT_EQ(Value("select cperf from qv_MaterialAppVouch where id = 1"), "演示用户");
    ui.ExpectNotice("单据审核完成!");
    Do(w, "press check");
    EXPECT_EQ(Value("select chandler from qv_MaterialAppVouch where id = 1"), "演示用户");
}

TEST_F(PlanWindowTest, ChoosingATemplateWhileAddingStartsAgainAndOtherwiseOnlyLaysOut) {
    // A second template for the list offered while adding, where index 1 picks it below.
    account.Db().Execute("insert into VoucherTemplates(VT_ID, VT_Name, VT_CardNumber, vt_templatemode)"
                         " values(20, 'Tavrel单简易模版', '7201', 0)");
    Store({1, "P1", "0101", true, false, false, {{11, "0101001", "5"}}});
    plan::FrmVouch& w = OpenPlan(1);
    // While browsing, a choice changes the layout and the plan P1 stays shown.
    w.ChooseTemplate(0);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "P1");

    w.HXToolbar1_OnCommand(0, "add", "");
    // Typed so that the empty code and the missing lines after the choice show that the plan was
    // started again.
    TypePlan(w, "N1", {"0101001"});
    // Indexes start at 0, so choosing 1 needs two entries in the list.
    ASSERT_EQ(w.cboTemp.ListCount(), 2);
    w.ChooseTemplate(1);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "");
    EXPECT_EQ(w.ctlVoucher1.headerText("cmaker"), "演示用户");
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 0);
    EXPECT_TRUE(w.ctlVoucher1.HeaderItemEnabled("ccode"));
    // The choice is also kept in the station's state, both as the id and as the text shown in the
    // box, with two blanks between number and name.
    EXPECT_EQ(station.state->voucherTemplate.id, "20");
    EXPECT_EQ(station.state->voucherTemplate.text, "20  Tavrel单简易模版");
}

TEST_F(PlanWindowTest, DemandDatesAreCopiedAfterTheQuestion) {
    plan::FrmVouch& w = Open();
    w.HXToolbar1_OnCommand(0, "add", "");
    // The empty third code makes a line without an item, used below first as a line to be skipped
    // and then as a source without a date.
    TypePlan(w, "N1", {"0101001", "0201001", ""});
    Do(w, "cell 1 dduedate 2026-12-20");
    Do(w, "cell 2 dduedate 2026-12-28");
    Do(w, "line 1");
    ui.ExpectContextMenu(std::string("menu_editdate"));
    ui.ExpectMessage("批改需求日期将按选择行记录的需求日期进行,确认批改吗?", suite::MsgAnswer::Yes);
    Do(w, "click lines right");
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "dduedate"), "2026-12-20");
    EXPECT_EQ(w.ctlVoucher1.bodyText(3, "dduedate"), "") << "a line without an item keeps its date";

    Do(w, "line 3");
    ui.ExpectContextMenu(std::string("menu_editdate"));
    // The question comes before the check of the date, so it must be answered Yes before the
    // notice about the empty date appears.
    ui.ExpectMessage("批改需求日期将按选择行记录的需求日期进行,确认批改吗?", suite::MsgAnswer::Yes);
    ui.ExpectNotice("选择行记录需求日期不能为空!");
    Do(w, "click lines right");
}

TEST_F(PlanWindowTest, LinesAreClosedAndOpenedThroughTheContextMenu) {
    // The plan is approved and verified, the state in which lines can be closed and opened; the
    // last part of the test takes the verification away.
    Store({1, "P1", "0101", true, true, false, {{11, "0101001", "5", "5"}, {12, "0201001", "4", "4"}}});
    plan::FrmVouch& w = OpenPlan(1);
    Do(w, "line 2");
    ui.ExpectContextMenu(std::string("rowclose"));
    ui.ExpectNotice("行关闭完成!");
    Do(w, "click lines right");
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "cbcloser"), "演示用户");
    // Closing one line leaves the plan itself open: the header has no closer and the buttons are
    // still those of a verified plan.
    EXPECT_EQ(w.ctlVoucher1.headerText("ccloser"), "");
    EXPECT_EQ(Pressable(w), kVerifiedPlan);

    Do(w, "line 2");  // the plan was read again: the first line is current
    ui.ExpectContextMenu(std::string("rowopen"));
    ui.ExpectNotice("行打开完成!");
    Do(w, "click lines right");
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "cbcloser"), "");

    // Browsing an unverified plan offers neither; the demand dates are offered only while editing.
    ui.ExpectNotice("单据弃审完成!");
    w.HXToolbar1_OnCommand(0, "uncheck", "");
    // Nothing is picked from the menu here; the loop below then checks that each of its entries is
    // disabled.
    ui.ExpectContextMenu(std::nullopt);
    Do(w, "click lines right");
    for (const suite::MenuEntry& item : w.rules.menu_right.Entries()) EXPECT_FALSE(item.enabled) << item.key;
}

}  // namespace
}  // namespace plantest
