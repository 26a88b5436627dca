// Batch verify, unverify and restore of the plan list: which plans and lines each accepts, the
// refusals gathered into "处理信息", and what the statements leave in the database.
#include "planlist/planlist_fixture.h"

#include "planlist/frm_msg.h"
#include "support/document_builder.h"
#include "support/flow_columns.h"
#include "support/statement_failures.h"

namespace planlisttest {
namespace {

class BatchTest : public PlanListTest {
protected:
    // Runs a batch command and gives the text of the message window.
    std::string Run(planlist::FrmVouchList& w, const std::string& command) {
        std::string text;
        ui.ExpectModal("处理信息", [&](suite::ModalWindow& m) {
            text = dynamic_cast<planlist::FrmMsg&>(m).txtMsg.Text;
            EXPECT_TRUE(m.ModalAction("press ok"));
        });
        Do(w, "press " + command);
        return text;
    }
    // Must be called before puncheck is run, as the question comes up inside the command and ahead
    // of the message window.
    void AskUnverify(suite::MsgAnswer answer) {
        ui.ExpectMessage(std::string("已关闭或已汇总平衡的单据不能弃审,系统将自动校验!") + "\n\r" + "继续处理吗?", answer,
                         "提示");
    }
    // Reads the stored row and not the list, which may be older than the database. NULL comes back
    // as a text of its own, distinct from an empty string.
    std::string Verifier(long long id) { return Value("select chandler from qv_MaterialAppVouch where id=?", {id}); }
};

TEST_F(BatchTest, VerifyingTwoLinesOfOnePlanVerifiesItOnceWithoutEntries) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}, {12, "0101002"}}});
    auto& w = OpenList();
    MarkLines(w, {"11", "12"});
    EXPECT_EQ(Run(w, "pcheck"), "已审核 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!\r\n");
    EXPECT_EQ(Verifier(1), "演示用户");
    EXPECT_EQ(Value("select dveridate from qv_MaterialAppVouch where id=1"), "2026-12-14");
    // The list was read again: the verifier shows.
    EXPECT_EQ(w.VL1.CellText(1, w.VL1.ColIndex("chandler")), "演示用户");
}

// Three marked lines of P001 make one refusal and one entry; P002 after it is still verified, so a
// refusal does not end the batch. With a refusal in the text the closing sentence about completion
// is left out.
TEST_F(BatchTest, AClosedPlanIsRefusedOnceHoweverManyOfItsLinesAreMarked) {
    Store({1, "P001", "0101", true, true, {{11, "0101001"}, {12, "0101002"}, {13, "0201001"}}});
    Store({2, "P002", "0101", false, false, {{21, "0101001"}}});
    auto& w = OpenList();
    MarkLines(w, {"11", "12", "13", "21"});
    EXPECT_EQ(Run(w, "pcheck"), "已审核 1 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P001]已审核或已关闭,不能审核!\r\n");
    EXPECT_EQ(Verifier(2), "演示用户");
}

TEST_F(BatchTest, UnderAReleasedFlowOnlyPlansOutsideItAreVerifiedFromTheList) {
    ReleaseFlow();
    struct Case {
        // An empty optional stores a plan that has no flow state, which is then refused like a
        // controlled one not yet submitted.
        std::optional<int> state, controlled;
        bool pendingTask;
        // Starts at the closing bracket because the loop puts the plan's code in front: for id 1
        // the entry reads 单据[W1]尚未进入审批流程!
        std::string entry;  // empty: verified
    };
    // Of the two unsubmitted plans with a control mark the free one passes and the controlled one
    // does not. Among the submitted ones the pending task decides the wording: with a task the
    // user is sent to the plan window, without one there is nothing to verify.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, "]尚未进入审批流程!"},
        {flow::kNotSubmitted, flow::kControlled, false, "]尚未进入审批流程!"},
        {flow::kNotSubmitted, flow::kFree, false, ""},
        {flow::kSubmitted, flow::kControlled, true, "]受审批流控制,请在Tavrel单界面进行审核!"},
        {flow::kSubmitted, flow::kControlled, false, "]没有对应的可审任务!"},
    };
    long long id = 1;
    for (const Case& c : cases) {
        std::string code = "W" + std::to_string(id);
        SCOPED_TRACE(code);
        Plan p{id, code, "0101", false, false, {{id * 10, "0101001"}}, c.state, c.controlled};
        Store(p);
        // An open task for this plan makes the difference between the last two cases, which are
        // otherwise equal.
        if (c.pendingTask)
            account.Db().Execute(
                "insert into q9workflow.table_task(cVoucherType, cvoucherid, caccountid, taskyear, cuserid, ctk_state)"
                " values('7201', ?, '001', '2026', '001', 0)",
                {std::to_string(id)});
        // The code as both ends of the range narrows the list to this case's plan, as the plans of
        // earlier cases stay stored.
        auto& w = OpenList({{"单据号", {code, code}}});
        MarkLines(w, {std::to_string(id * 10)});
        std::string text = Run(w, "pcheck");
        if (c.entry.empty()) {
            EXPECT_EQ(text, "已审核 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!\r\n");
            EXPECT_EQ(Verifier(id), "演示用户");
        } else {
            EXPECT_EQ(text, "已审核 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[" + code + c.entry + "\r\n");
            EXPECT_EQ(Verifier(id), "<null>");
        }
        ++id;
    }
}

// Only the first line is marked while the state that forbids the change sits on the second, so a
// refusal shows that the whole plan is looked at and not just the marked lines. The last case,
// with a plain second line, shows that the plan would pass otherwise.
TEST_F(BatchTest, UnverifyRefusesAPlanWithAClosedIssuedOrBalancedLine) {
    struct Case {
        Line second;
        bool refused;
    };
    const Case cases[] = {
        {{0, "0101002", "10", "10", "", "", "", "张三"}, true},  // a closed line
        {{0, "0101002", "10", "10", "", "2"}, true},            // requested by a material requisition
        {{0, "0101002", "10", "10", "bsuscess"}, true},          // balanced without purchase
        {{0, "0101002", "10", "10", "QG001", "", "", "", "", "5"}, true},
        {{0, "0101002"}, false},
    };
    long long id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        std::string code = "U" + std::to_string(id);
        Line second = c.second;
        second.autoid = id * 10 + 1;
        Store({id, code, "0101", true, false, {{id * 10, "0101001"}, second}});
        auto& w = OpenList({{"单据号", {code, code}}});
        MarkLines(w, {std::to_string(id * 10)});
        AskUnverify(suite::MsgAnswer::Yes);
        std::string text = Run(w, "puncheck");
        if (c.refused) {
            EXPECT_EQ(text, "已弃审 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[" + code + "]已有行关闭记录或已被下游业务使用,不能弃审!\r\n");
            EXPECT_EQ(Verifier(id), "审核人");
        } else {
            EXPECT_EQ(text, "已弃审 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量弃审完成!\r\n");
            EXPECT_EQ(Verifier(id), "<null>");
            EXPECT_EQ(Value("select dveridate from qv_MaterialAppVouch where id=?", {id}), "<null>");
        }
        ++id;
    }
}

TEST_F(BatchTest, UnverifyRefusesUnverifiedAndClosedPlansAndThoseUnderTheFlow) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", true, true, {{21, "0101001"}}});
    // P003 and P004 are both verified and both carry flow columns; the approved, controlled one
    // has to be unverified in the plan window, the free one may be unverified here.
    Store({3, "P003", "0101", true, false, {{31, "0101001"}}, flow::kApproved, flow::kControlled});
    Store({4, "P004", "0101", true, false, {{41, "0101001"}}, flow::kNotSubmitted, flow::kFree});
    ReleaseFlow();
    auto& w = OpenList();
    w.VL1.SelectAll();
    AskUnverify(suite::MsgAnswer::Yes);
    EXPECT_EQ(Run(w, "puncheck"),
              "已弃审 1 张, 拒绝 3 张, 中断 0 张\r\n"
              "\r\n单据[P001]未审核或已关闭,不能弃审!\r\n"
              "\r\n单据[P002]未审核或已关闭,不能弃审!\r\n"
              "\r\n单据[P003]受审批流控制,请在Tavrel单界面进行弃审!\r\n");
    EXPECT_EQ(Verifier(3), "审核人");
    EXPECT_EQ(Verifier(4), "<null>");
}

// The list the batch commands work on shows the workflow's state in words.
TEST_F(BatchTest, TheWorkflowStateShowsInWords) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", false, false, {{21, "0101001"}}, flow::kSubmitted, flow::kControlled});
    Store({3, "P003", "0101", true, false, {{31, "0101001"}}, flow::kApproved, flow::kControlled});
    // Submitted, but the return count set below takes precedence and the state is shown as
    // returned.
    account.Db().Execute("update qv_MaterialAppVouch set ireturncount = 1 where id = 2");
    auto& w = OpenList();
    const int col = w.VL1.ColIndex("iverifystate");
    // A missing column must stop the test here, before the index is used to read cells.
    ASSERT_GE(col, 0);
    std::vector<std::string> shown;
    for (int r = 1; r < w.VL1.RowCount(); ++r) shown.push_back(w.VL1.CellText(r, col));
    EXPECT_EQ(shown, (std::vector<std::string>{"未提交", "已退回", "审批通过"}));
}

// The plan as stored when its statement runs decides, and the refusal names its state.
TEST_F(BatchTest, APlanWhoseStoredStateForbidsTheChangeIsRefusedNamingTheState) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", true, false, {{21, "0101001"}}});
    // The list is read before both changes, so it still shows the plans as free to change; the
    // refusals can come only from the stored state.
    auto& w = OpenList();
    // Meanwhile P001 went to the workflow and a material requisition was made from P002.
    testsupport::WriteFlowColumns(account.Db(), 1, flow::kSubmitted, flow::kControlled);
    // The requisition line refers to the plan by its code in cdefine29. Lines alone are inserted,
    // with no header, and that is enough for the refusal.
    testsupport::DocumentBuilder(account.Db(), testsupport::kMaterialRequisition)
        .Id(1)
        .Line(testsupport::DocumentLine(1).Item("0101001").Quantity("2").Set("cdefine29", "P002"))
        .InsertLines();
    MarkLines(w, {"11"});
    // ReleaseFlow is not called in this test, and the submitted state on the plan still stops the
    // verify.
    EXPECT_EQ(Run(w, "pcheck"), "已审核 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P001]流程在审批中,不能直接审核!\r\n");
    EXPECT_EQ(Verifier(1), "<null>");
    MarkLines(w, {"21"});
    AskUnverify(suite::MsgAnswer::Yes);
    EXPECT_EQ(Run(w, "puncheck"), "已弃审 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P002]已进行领料申请,无法取消审核!\r\n");
    EXPECT_EQ(Verifier(2), "审核人");
}

TEST_F(BatchTest, ANoToTheUnverifyQuestionChangesNothing) {
    Store({1, "P001", "0101", true, false, {{11, "0101001"}}});
    auto& w = OpenList();
    w.VL1.SelectAll();
    AskUnverify(suite::MsgAnswer::No);
    // Calls Do and not Run, because after a No there is no message window to wait for.
    Do(w, "press puncheck");
    EXPECT_EQ(Verifier(1), "审核人");
    EXPECT_TRUE(w.VL1.IsMarked(1));  // not read again
}

TEST_F(BatchTest, RestoreClearsBalancedLinesAndTheirReservations) {
    Store({1, "P001", "0101", true, false,
           {{11, "0101001", "10", "10", "bsuscess", "", "", "", "6"},
            {12, "0101002", "10", "10", "bsuscess", "", "-1"},
            {13, "0201001", "10", "10", "bsuscess", "0", "0"},
            {14, "0201004", "10", "10", "QG001", "", "", "", "", "7"}}});
    // Fills columns that a restore has to empty again, so that finding them null afterwards means
    // something.
    account.Db().Execute("update qv_MaterialAppVouchs set ctwhcode='01', cmakevouchperson='演示用户',"
                         " cmakevouchdate='2026-12-10 10:00:00' where autoid in (11, 13)");
    account.Db().Execute("insert into qv_materialappvouchs_detail(qvautoid, cwhcode, cinvcode, iquantity)"
                         " values(11, '01', '0101001', 6)");
    auto& w = OpenList();
    w.VL1.SelectAll();
    // The line with an issued quantity (negative counts too) stays; the requisition's line is no
    // balanced line; the others go back to their state before the balance.
    EXPECT_EQ(Run(w, "return"), "已恢复 2 行, 拒绝 1 行, 中断 0 行\r\n单据号P001中存货[钢板]记录已进行后继处理,不能恢复!");
    for (long long autoid : {11, 13}) {
        SCOPED_TRACE(autoid);
        // One count over the cleared columns together: a single column left filled turns the 1
        // into 0.
        EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs where autoid=? and cpcode is null and"
                        " iusecurrent is null and ctwhcode is null and cpautoid is null and cmakevouchperson is null"
                        " and cmakevouchdate is null",
                        {autoid}),
                  "1");
    }
    EXPECT_EQ(Value("select cpcode from qv_MaterialAppVouchs where autoid=12"), "bsuscess");
    EXPECT_EQ(Value("select cpcode from qv_MaterialAppVouchs where autoid=14"), "QG001");
    EXPECT_EQ(Value("select count(*) from qv_materialappvouchs_detail where qvautoid=11"), "0");

    w.VL1.SelectAll();
    EXPECT_EQ(Run(w, "return"), "已恢复 0 行, 拒绝 1 行, 中断 0 行\r\n单据号P001中存货[钢板]记录已进行后继处理,不能恢复!");
}

TEST_F(BatchTest, RestoreWithNothingToRestoreSaysSo) {
    Store({1, "P001", "0101", true, false, {{11, "0101001", "10", "10", "bsuscess"}}});
    auto& w = OpenList();
    w.VL1.SelectAll();
    // The closing sentence about nothing being left to restore comes after a run that restored its
    // line and refused none.
    EXPECT_EQ(Run(w, "return"), "已恢复 1 行, 拒绝 0 行, 中断 0 行\r\n恢复完成,选择记录中已没有符合恢复条件的记录!");
}

// Another station changes the plans after the list was read: the stored state decides.
TEST_F(BatchTest, VerifyRefusesPlansClosedVerifiedOrWithoutApprovalSinceTheListWasRead) {
    // The four plans are stored approved and unverified, and three are then changed one way each
    // behind the list's back. P004 stays as read and is the one verified.
    for (long long id : {1, 2, 3, 4}) Store({id, "P00" + std::to_string(id), "0101", false, false, {{id * 10, "0101001"}}});
    auto& w = OpenList();
    w.VL1.SelectAll();
    account.Db().Execute("update qv_MaterialAppVouch set chandler='别人' where id=1");
    account.Db().Execute("update qv_MaterialAppVouch set ccloser='别人' where id=2");
    account.Db().Execute("update qv_MaterialAppVouch set cperf=null where id=3");
    EXPECT_EQ(Run(w, "pcheck"),
              "已审核 1 张, 拒绝 3 张, 中断 0 张\r\n"
              "\r\n单据[P001]已审核或已关闭,不能审核!\r\n"
              "\r\n单据[P002]已审核或已关闭,不能审核!\r\n"
              "\r\n单据[P003]未批复单据不能审核!\r\n");
    EXPECT_EQ(Verifier(1), "别人");
    EXPECT_EQ(Verifier(2), "<null>");
    EXPECT_EQ(Verifier(3), "<null>");
    EXPECT_EQ(Verifier(4), "演示用户");
}

TEST_F(BatchTest, UnverifyAndRestoreRefuseWhatWasClosedBalancedOrIssuedSinceTheListWasRead) {
    Store({1, "P001", "0101", true, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", true, false, {{21, "0101001"}}});
    Store({3, "P003", "0101", true, false, {{31, "0101001"}}});
    auto& w = OpenList();
    w.VL1.SelectAll();
    // P001 is closed and P002 loses its verifier; both share one refusal wording. P003 is left
    // alone and goes through.
    account.Db().Execute("update qv_MaterialAppVouch set ccloser='别人' where id=1");
    account.Db().Execute("update qv_MaterialAppVouch set chandler=null where id=2");
    AskUnverify(suite::MsgAnswer::Yes);
    EXPECT_EQ(Run(w, "puncheck"),
              "已弃审 1 张, 拒绝 2 张, 中断 0 张\r\n"
              "\r\n单据[P001]未审核或已关闭,不能弃审!\r\n"
              "\r\n单据[P002]未审核或已关闭,不能弃审!\r\n");
    EXPECT_EQ(Verifier(1), "审核人");
    EXPECT_EQ(Verifier(3), "<null>");

    Store({4, "P004", "0101", true, false, {{41, "0101002", "10", "10", "bsuscess"}}});
    // P004 was stored after the list was read, so the list must be read again before it can be
    // marked; the issued quantity is set after that.
    w.RefData();
    w.VL1.SelectAll();
    account.Db().Execute("update qv_MaterialAppVouchs set foutquantity=2 where autoid=41");
    EXPECT_EQ(Run(w, "return"), "已恢复 0 行, 拒绝 1 行, 中断 0 行\r\n单据号P004中存货[钢板]记录已进行后继处理,不能恢复!");
    EXPECT_EQ(Value("select cpcode from qv_MaterialAppVouchs where autoid=41"), "bsuscess");
}

TEST_F(BatchTest, AnErrorPartWayIsShownInTheMessageWindowAndTheListIsReadAgain) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", false, false, {{21, "0101001"}}});
    // The trigger lets P001 through and fails the update of P002. P001 staying verified shows that
    // each plan is committed by itself and not rolled back with the batch.
    testsupport::AddFailingTrigger(account.Db(), "fail_verify", "UPDATE", "qv_MaterialAppVouch", "NEW.id = 2", "boom");
    auto& w = OpenList();
    w.VL1.SelectAll();
    EXPECT_EQ(Run(w, "pcheck"),
              "已审核 1 张, 拒绝 0 张, 中断 1 张\r\n\r\n处理中断: " + testsupport::RefusalText(account.Db(), "boom") + "\r\n");
    EXPECT_EQ(Verifier(1), "演示用户");
    EXPECT_EQ(w.VL1.CellText(1, w.VL1.ColIndex("chandler")), "演示用户");  // read again
}

// The first line counts what the run did: done, refused, and left by an interruption (the plan or
// line it failed on and those after it, untried). "完成" is said only when every one was done.
TEST_F(BatchTest, TheMessageCountsWhatWasDoneRefusedAndInterrupted) {
    struct Case {
        const char* command;
        bool verified;       // the plans P001, P003 and P004 as stored
        const char* failOn;  // the table whose update of P003 fails
        std::string counts, refusal;
    };
    const Case cases[] = {
        {"pcheck", false, "qv_MaterialAppVouch", "已审核 1 张, 拒绝 1 张, 中断 2 张\r\n",
         "\r\n单据[P002]已审核或已关闭,不能审核!\r\n"},
        {"puncheck", true, "qv_MaterialAppVouch", "已弃审 1 张, 拒绝 1 张, 中断 2 张\r\n",
         "\r\n单据[P002]未审核或已关闭,不能弃审!\r\n"},
        {"return", true, "qv_MaterialAppVouchs", "已恢复 1 行, 拒绝 1 行, 中断 2 行\r\n",
         "单据号P002中存货[圆钢]记录已进行后继处理,不能恢复!"},
    };
    long long base = 0;  // each case's plans have ids of their own: the failing statements stay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The plan ids come out as 11 to 14, 21 to 24 and 31 to 34; a line's autoid is ten times
        // its plan's id.
        base += 10;
        account.Db().Execute("delete from qv_MaterialAppVouchs");
        account.Db().Execute("delete from qv_MaterialAppVouch");
        const bool restore = std::string(c.command) == "return";
        const std::string cpcode = restore ? "bsuscess" : "";
        // Refused: closed for verify, not verified for unverify, issued from for restore.
        const bool refusedVerified = !restore && !c.verified;
        // P002 is the refused plan, P003 the one whose update fails and P004 the one never
        // reached, so each run counts 1 done, 1 refused and 2 interrupted.
        for (long long n = 1; n <= 4; ++n)
            Store({base + n, "P00" + std::to_string(n), "0101", n == 2 ? refusedVerified : c.verified,
                   n == 2 && refusedVerified,
                   {{(base + n) * 10, "0101001", "10", "10", cpcode, "", n == 2 && restore ? "3" : ""}}});
        // Restore updates lines and the other two commands update plans, so the trigger watches
        // another key: id 13 for verify, id 23 for unverify, autoid 330 for restore.
        const std::string failing = restore ? "NEW.autoid = " + std::to_string((base + 3) * 10)
                                            : "NEW.id = " + std::to_string(base + 3);
        testsupport::AddFailingTrigger(account.Db(), std::string("fail_") + c.command, "UPDATE", c.failOn, failing,
                                       "boom");
        auto& w = OpenList();
        Do(w, "press refresh");
        w.VL1.SelectAll();
        if (std::string(c.command) == "puncheck") AskUnverify(suite::MsgAnswer::Yes);
        const std::string text = Run(w, c.command);
        EXPECT_EQ(text, c.counts + c.refusal + "\r\n处理中断: " + testsupport::RefusalText(account.Db(), "boom") + "\r\n");
        EXPECT_EQ(text.find("完成"), std::string::npos);
        // P001 was done; P003 and P004 are as they were.
        const std::string after = restore ? "select coalesce(cpcode, '') from qv_MaterialAppVouchs where id = ?"
                                          : "select coalesce(chandler, '') from qv_MaterialAppVouch where id = ?";
        // The values are read through coalesce, so a cleared column compares as an empty string:
        // that is what both restore and unverify leave behind.
        const std::string done = restore || c.verified ? "" : "演示用户";
        const std::string kept = restore ? "bsuscess" : c.verified ? "审核人" : "";
        EXPECT_EQ(Value(after, {base + 1}), done);
        EXPECT_EQ(Value(after, {base + 3}), kept);
        EXPECT_EQ(Value(after, {base + 4}), kept);
    }
}

TEST_F(BatchTest, ABatchWithoutMarksOrWithoutItsRightDoesNothing) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    auto& w = OpenList();
    // No question is scripted for puncheck: the check for marks comes before it.
    for (const char* command : {"pcheck", "puncheck", "return"}) {
        ui.ExpectNotice("没有选择记录!", "提示");
        Do(w, std::string("press ") + command);
    }
    suite::ScriptedUi otherUi;
    Station other(account, "B", otherUi);
    // The other station takes one of the list's command rights, and the rows are marked next, so
    // the refusal is due to the right and not to missing marks.
    ASSERT_TRUE(other.login->TaskExec("ST093401", -1));
    w.VL1.SelectAll();
    ui.ExpectNotice("[Tavrel单列表]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试", "提示");
    Do(w, "press pcheck");
    EXPECT_EQ(Verifier(1), "<null>");
    // Each command gives its right back when it ends.
    EXPECT_EQ(HeldRights("ST0934"), std::set<std::string>{"ST093400"});
}

TEST_F(BatchTest, EachBatchCommandActsOnlyOnPlansOfTheUsersDepartments) {
    struct Case {
        const char* command;
        bool verified;
        const char* cpcode;
        const char* text;
        const char* changedOwn;  // the own plan's line after the command: chandler|cpcode
    };
    // The verifier and the line's balance mark of a plan of one line.
    auto Stored = [&](long long id) {
        // One text for both values, for example 审核人| for a verified plan without a balance mark;
        // coalesce matters because NULL joined with || would make the whole text NULL.
        return Value("select coalesce(h.chandler, '') || '|' || coalesce(b.cpcode, '') from qv_MaterialAppVouch h"
                     " join qv_MaterialAppVouchs b on b.id = h.id where h.id = ?",
                     {id});
    };
    const Case cases[] = {
        {"pcheck", false, "", "已审核 1 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P002]没有该部门的数据权限!\r\n", "演示用户|"},
        {"puncheck", true, "", "已弃审 1 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P002]没有该部门的数据权限!\r\n", "|"},
        {"return", true, "bsuscess", "已恢复 1 行, 拒绝 1 行, 中断 0 行\r\n单据号P002没有该部门的数据权限,不能恢复!", "审核人|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case stores plans 1 and 2 again and starts with no rights granted and the option
        // off, so that the list shows the plans of both departments.
        account.Db().Execute("delete from qv_MaterialAppVouchs");
        account.Db().Execute("delete from qv_MaterialAppVouch");
        account.Db().Execute("delete from suite_data_right");
        SetOption("ST", "7241", "0");
        Store({1, "P001", "0101", c.verified, false, {{11, "0101001", "10", "10", c.cpcode}}});
        Store({2, "P002", "0102", c.verified, false, {{21, "0101001", "10", "10", c.cpcode}}});
        auto& w = OpenList();
        Do(w, "press refresh");
        w.VL1.SelectAll();
        // Restricted after the list was read: the rows are still there, the rights are not.
        SetOption("ST", "7241", "1");
        suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
        // Department 0101 is granted and 0102 is not, which leaves P001 open to the user and P002
        // refused.
        suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0101");
        const std::string other = Stored(2);
        if (std::string(c.command) == "puncheck") AskUnverify(suite::MsgAnswer::Yes);
        EXPECT_EQ(Run(w, c.command), c.text);
        EXPECT_EQ(Stored(2), other);
        EXPECT_EQ(Stored(1), c.changedOwn);
        // Lifted so that the next case's list is read without the restriction.
        suite::SetUserRestricted(account.Db(), "demo", "演示用户", false);
    }
}

}  // namespace
}  // namespace planlisttest
