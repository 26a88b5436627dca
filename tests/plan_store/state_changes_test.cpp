/*
 * Runs the verify, unverify, close, open and delete commands of the plan window on stored plans
 * and checks both the database rows and what the window then shows. Tests start from the verified
 * plans that SetUp stores; a typical one shows a plan, queues the notices it expects and then runs
 * the command. Writing through Db() between Show and the command plays the part of another
 * station. Refusals and failures are proved by comparing Snapshot() taken just before the command
 * with one taken after it.
 */
#include "plan_store/plan_store_fixture.h"

#include <functional>

namespace plantest {
namespace {

// Plan 1 has three lines, so closing one of them can leave others open; plan 2 has one, so closing
// it is also closing the last. Plan 2 doubles as the bystander whose columns a change of plan 1
// must not touch.
struct StateChangesTest : PlanStoreTest {
    void SetUp() override {
        StorePlan(1, "0001", "01", {{1, {"I1", "10"}}, {2, {"I2", "20"}}, {3, {"I3", "30"}}}, true);
        StorePlan(2, "0002", "01", {{4, {"I4", "40"}}}, true);
    }
    // A null comes back as the text 'null', which keeps it apart from an empty string. The column
    // name is pasted into the SQL, so pass only literal column names.
    std::string Header(long long id, const std::string& column) {
        return Value("select coalesce(CAST(" + column + " AS VARCHAR(40)), 'null') from qv_MaterialAppVouch"
                     " where id = ?",
                     {id});
    }
    // One entry per line in autoid order, with '-' for an open line: plan 1 with only its first
    // line closed reads "演示用户,-,-". The inner query sorts the rows before they are joined.
    std::string Closers(long long id) {
        return Value("select group_concat(coalesce(cbcloser, '-'), ',')"
                     " from (select * from qv_MaterialAppVouchs where id = ? order by autoid)",
                     {id});
    }
    // Takes the row's position in the grid, counted from 1, not its autoid; for plan 1 the two
    // happen to be equal. Line commands act on the row selected here.
    void OnLine(int line) { Ctl().SelectCell(1, "cinvcode", line); }
};

TEST_F(StateChangesTest, VerifyStoresTheUserAndBusinessDateAndUnverifyClearsThem) {
    // SetUp stores the plan verified, so the verifier is cleared before Show to give VerifyVoucher
    // something to do.
    Db().Execute("update qv_MaterialAppVouch set chandler = null where id = 1");
    Show(1);
    ui().ExpectNotice("单据审核完成!", "提示");
    ASSERT_TRUE(V().VerifyVoucher());
    EXPECT_EQ(Header(1, "chandler") + "|" + Header(1, "dveridate"), "演示用户|2026-12-14");
    EXPECT_EQ(Ctl().headerText("chandler"), "演示用户");  // shown as stored

    ui().ExpectNotice("单据弃审完成!", "提示");
    ASSERT_TRUE(V().UnverifyVoucher());
    EXPECT_EQ(Header(1, "chandler") + "|" + Header(1, "dveridate"), "null|null");
    EXPECT_EQ(Ctl().headerText("chandler"), "");
    // Plan 2 keeps the verifier it was stored with, so the update was limited to the plan shown.
    EXPECT_EQ(Header(2, "chandler"), "审核人");
}

TEST_F(StateChangesTest, ClosingAndOpeningAPlanTakeEveryLineAlong) {
    Db().Execute("update qv_MaterialAppVouchs set cbcloser = '别人' where autoid = 2");
    Show(1);
    ui().ExpectNotice("单据关闭完成!", "提示");
    ASSERT_TRUE(V().CloseVoucher());
    EXPECT_EQ(Header(1, "ccloser"), "演示用户");
    EXPECT_EQ(Closers(1), "演示用户,演示用户,演示用户");
    EXPECT_EQ(Ctl().headerText("ccloser"), "演示用户");

    ui().ExpectNotice("单据打开完成!", "提示");
    ASSERT_TRUE(V().OpenVoucher());
    EXPECT_EQ(Header(1, "ccloser"), "null");
    EXPECT_EQ(Closers(1), "-,-,-");
    EXPECT_EQ(Closers(2), "-");
    // One CheckSC for each of the two commands; a whole-plan change does not run the refresh that
    // a line change does.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"CheckSC", "CheckSC"}));
}

TEST_F(StateChangesTest, ClosingTheLastOpenLineClosesThePlanAndOpeningALineOpensIt) {
    Show(1);
    OnLine(1);
    ui().ExpectNotice("行关闭完成!", "提示");
    ASSERT_TRUE(V().CloseCurrentLine());
    EXPECT_EQ(Closers(1), "演示用户,-,-");
    EXPECT_EQ(Header(1, "ccloser"), "null");

    Db().Execute("update qv_MaterialAppVouchs set cbcloser = '别人' where autoid = 3");
    OnLine(2);
    ui().ExpectNotice("行关闭完成!");
    ASSERT_TRUE(V().CloseCurrentLine());
    EXPECT_EQ(Closers(1), "演示用户,演示用户,别人");
    EXPECT_EQ(Header(1, "ccloser"), "演示用户");
    EXPECT_EQ(Header(2, "ccloser"), "null");

    OnLine(3);
    ui().ExpectNotice("行打开完成!", "提示");
    ASSERT_TRUE(V().OpenCurrentLine());
    EXPECT_EQ(Closers(1), "演示用户,演示用户,-");
    EXPECT_EQ(Header(1, "ccloser"), "null");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"run refresh", "run refresh", "run refresh"}));
    EXPECT_EQ(Ctl().bodyText(3, "cbcloser"), "");  // the refresh shows the plan as stored
}

// The stored rows decide: a line another station closed or opened, or a plan unverified since
// it was shown, is left as it is and the person is told.
TEST_F(StateChangesTest, ALineChangeTestsTheStoredLineAndPlan) {
    struct Case {
        const char* meanwhile;
        bool close;
        const char* notice;
    };
    // Each change makes the stored rows contradict what the window shows. An unverified plan gets
    // a notice of its own when a line is closed, while a line already in the wanted state gets the
    // combined text.
    const Case cases[] = {
        {"update qv_MaterialAppVouchs set cbcloser = '别人' where autoid = 1", true, "该行已关闭或单据未审核, 未作修改!"},
        {"update qv_MaterialAppVouch set chandler = null where id = 1", true, "单据未审核,不能行关闭!"},
        {"update qv_MaterialAppVouchs set cbcloser = null where autoid = 1", false, "该行未关闭或单据未审核, 未作修改!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        Db().Execute("update qv_MaterialAppVouch set chandler = '审核人', ccloser = null where id = 1");
        // The line starts in the state opposite to the one the command sets: open for a close,
        // closed for an open. What the window shows thus allows the command, and only the stored
        // rows can refuse it.
        Db().Execute("update qv_MaterialAppVouchs set cbcloser = ? where autoid = 1",
                     {c.close ? suite::Param(suite::Null{}) : suite::Param(std::string("别人"))});
        Show(1);
        OnLine(1);
        Db().Execute(c.meanwhile);
        // Taken after the other station's change, so the comparison covers the command alone.
        const std::string before = Snapshot();
        ui().ExpectNotice(c.notice);
        EXPECT_FALSE(c.close ? V().CloseCurrentLine() : V().OpenCurrentLine());
        EXPECT_EQ(Snapshot(), before);
    }
}

// A plan changed or deleted by somebody else since it was shown is not touched.
TEST_F(StateChangesTest, EveryWholePlanChangeRefusesAPlanChangedMeanwhile) {
    // Plan 1 is verified and open for all four, so verify and open must also report the change,
    // although the plan is already in the state they set.
    const std::pair<const char*, std::function<bool(plan::PlanVoucher&)>> operations[] = {
        {"verify", [](plan::PlanVoucher& v) { return v.VerifyVoucher(); }},
        {"unverify", [](plan::PlanVoucher& v) { return v.UnverifyVoucher(); }},
        {"close", [](plan::PlanVoucher& v) { return v.CloseVoucher(); }},
        {"open", [](plan::PlanVoucher& v) { return v.OpenVoucher(); }},
    };
    for (const auto& [name, run] : operations) {
        for (const char* change : {"update qv_MaterialAppVouch set cmemo = 'other' where id = 1",
                                   "delete from qv_MaterialAppVouch where id = 1"}) {
            SCOPED_TRACE(std::string(name) + ": " + change);
            Show(1);
            Db().Execute(change);
            const std::string before = Snapshot();
            ui().ExpectNotice("本单据已经不存在或被人修改过!", "提示");

            EXPECT_FALSE(run(V()));

            EXPECT_EQ(Snapshot(), before);
            EXPECT_FALSE(state().Conn().InTransaction());
            // SetUp stores plans 1 and 2 under the same keys again, so the old rows have to go
            // first. The lines are deleted separately because the second change removes only the
            // header.
            Db().Execute("delete from qv_MaterialAppVouchs");
            Db().Execute("delete from qv_MaterialAppVouch");
            SetUp();
        }
    }
}

// No notice and no delete confirmation is queued here: the commands are expected to return false
// without asking or telling anything.
TEST_F(StateChangesTest, NothingHappensWithoutAPlanShown) {
    V().SetVoucherData({});
    pugi::xml_document head, body;
    Ctl().GetVoucherDom(head, body);
    Ctl().LoadVoucher(0, head, body);  // an empty header row, as "add" leaves it
    const std::string before = Snapshot();
    EXPECT_FALSE(V().VerifyVoucher());
    EXPECT_FALSE(V().CloseVoucher());
    EXPECT_FALSE(V().DeleteVoucher());
    EXPECT_EQ(Snapshot(), before);
}

// A failure part-way through a state change leaves the plan as it was.
TEST_F(StateChangesTest, AFailurePartWayLeavesNothingChanged) {
    StorePlan(3, "0003", "01", {{5, {"I5", "50"}}}, true);
    Db().Execute("update qv_MaterialAppVouch set ccloser = '别人' where id = 3");
    Db().Execute("update qv_MaterialAppVouchs set cbcloser = '别人' where id = 3");
    FailOn("UPDATE", "qv_MaterialAppVouchs", "OLD.autoid = 3");
    FailOn("UPDATE", "qv_MaterialAppVouch", "OLD.id in (2, 3)");
    const std::string before = Snapshot();

    Show(1);
    ui().ExpectNotice("单据关闭失败: " + Boom())
        .ExpectNotice("行关闭失败: " + Boom())
        .ExpectNotice("行打开失败: " + Boom());
    EXPECT_FALSE(V().CloseVoucher());  // the header is written before the lines
    EXPECT_EQ(Snapshot(), before);

    Show(2);
    EXPECT_FALSE(V().CloseCurrentLine());  // its last open line: the header fails after the line
    EXPECT_EQ(Snapshot(), before);

    Show(3);
    EXPECT_FALSE(V().OpenCurrentLine());  // the header fails after the line
    EXPECT_EQ(Snapshot(), before);

    EXPECT_FALSE(state().Conn().InTransaction());
    // A failed command runs neither CheckSC nor the refresh, so the window is left as it was.
    EXPECT_TRUE(window.calls.empty());
}

}  // namespace
}  // namespace plantest
