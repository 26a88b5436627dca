/*
 * Checks how a new plan is saved: the keys and code it gets, the approval applied on saving, and
 * what happens when a code is taken or a line fails. The tests fill the control with StartNewPlan,
 * queue the expected notice, call SaveNewVoucher and read the tables back. An automatic code that
 * already exists is replaced by the next number, for ten tries at most, whereas a typed one is
 * refused at once. A refused save leaves the window adding, with nothing stored.
 */
#include "plan_store/plan_store_fixture.h"

namespace plantest {
namespace {

using SaveNewTest = PlanStoreTest;

TEST_F(SaveNewTest, ANewPlanIsStoredWithItsCodeKeysAndLines) {
    StorePlan(4, "0100", "02", {{7, {"I9", "1"}}});
    StartNewPlan({{"I1", "10", "2.5", "25"}, {"I2", "3"}, {"I3", "4"}});
    Ctl().RemoveLine(2);  // an added line removed again: marked "D", never stored
    ui().ExpectNotice("单据保存完成!", "提示");

    ASSERT_TRUE(V().SaveNewVoucher());

    EXPECT_EQ(Value("select ccode || '|' || cdepcode || '|' || dnmaketime || '|' || bappend"
                    " from qv_MaterialAppVouch where id = 5"),
              "0001|01|2026-12-15 09:30:00|0");
    // Keys 8 and 9 follow each other, so the removed line I2 used up no key.
    EXPECT_EQ(Value("select group_concat(autoid || ':' || id || ':' || cinvcode || ':' || iquantity, ',')"
                    " from (select * from qv_MaterialAppVouchs where id = 5 order by autoid)"),
              "8:5:I1:10,9:5:I3:4");
    EXPECT_EQ(Value("select pprice from qv_MaterialAppVouchs where autoid = 8"), "25");
    EXPECT_EQ(V().m_strSavedId, "5");
    // The window showed the last plan and went back to browsing.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"run lastpage", "SetTB over"}));
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(Ctl().headerText("ccode"), "0001");
    EXPECT_EQ(Ctl().BodyRowCount(), 2);
}

TEST_F(SaveNewTest, ApprovalAtSaveFillsQuantitiesAndAmounts) {
    SetOption("7234", "1");
    StartNewPlan({{"I1", "10", "2.5"}, {"I2", "7", "2.5"}});
    Ctl().SetBodyText(1, "tcost", "3");
    Ctl().SetBodyText(2, "pfiquantity", "4");
    ui().ExpectNotice("单据保存完成!");

    ASSERT_TRUE(V().SaveNewVoucher());

    EXPECT_EQ(Value("select group_concat(pfiquantity || '/' || pprice || '/' || coalesce(CAST(tprice AS VARCHAR(40)), ''),"
                    " ',') from (select * from qv_MaterialAppVouchs order by autoid)"),
              "10/25/30,4/10/0");
    EXPECT_EQ(Value("select cperf || '|' || cperfdate from qv_MaterialAppVouch"), "演示用户|2026-12-14");
}

TEST_F(SaveNewTest, WithoutApprovalQuantitiesAreStoredAsEntered) {
    // The amount 1 deliberately differs from 10*2.5=25, so a recalculation without approval would
    // be noticed.
    StartNewPlan({{"I1", "10", "2.5", "1"}});
    ui().ExpectNotice("单据保存完成!");
    ASSERT_TRUE(V().SaveNewVoucher());
    EXPECT_EQ(Value("select coalesce(CAST(pfiquantity AS VARCHAR(40)), 'null') || '/' || pprice"
                    " from qv_MaterialAppVouchs"),
              "null/1");
    EXPECT_EQ(Value("select coalesce(cperf, 'null') from qv_MaterialAppVouch"), "null");
}

// Codes that exist already, found by the unique index or, without it, by counting.
TEST_F(SaveNewTest, AnAutomaticCodeTakenAlreadyIsReplacedByTheNextOne) {
    // The pass with the index must come first, because the second pass drops it for good.
    for (bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "unique index" : "count");
        Db().Execute("delete from qv_MaterialAppVouchs");
        Db().Execute("delete from qv_MaterialAppVouch");
        // Clears the counter so that numbering starts at 1 again and runs into 0001 and 0002
        // before it reaches 0003.
        Db().Execute("delete from VoucherHistory where CardNumber = '7201'");
        if (!withIndex) Db().ExecuteScript("DROP INDEX IX_QV_MaterialAppVouch_code");
        StorePlan(1, "0001", "01", {});
        StorePlan(2, "0002", "01", {});
        StartNewPlan({{"I1", "1"}});
        ui().ExpectNotice("单据保存完成!");

        ASSERT_TRUE(V().SaveNewVoucher());
        // The plan stored last; on a server account the attempts before it took keys of their own.
        EXPECT_EQ(Value("select ccode from qv_MaterialAppVouch where id = (select max(id) from qv_MaterialAppVouch)"),
                  "0003");
        EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs"), "1");
    }
}

TEST_F(SaveNewTest, TenAutomaticCodesTakenAlreadyEndTheSaveWithNothingWritten) {
    for (int n = 1; n <= 10; ++n) StorePlan(n, "000" + std::to_string(n), "01", {});
    // The loop gives plan 10 the code 00010, five digits long; it has to be 0010 to block the
    // tenth automatic code.
    Db().Execute("update qv_MaterialAppVouch set ccode = '0010' where id = 10");
    StartNewPlan({{"I1", "1"}});
    const std::string before = Snapshot();
    ui().ExpectNotice("单据号重复,请重新申请!");

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(log.Count("Numbering", "GetNumber"), 20u);  // ten previews and ten codes taken
    // The counter stays at 10 although no plan was stored: numbers taken by a failed save are not
    // given back.
    EXPECT_EQ(Value("select cNumber from VoucherHistory where CardNumber = '7201'"), "10");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
    EXPECT_FALSE(state().Conn().InTransaction());
}

TEST_F(SaveNewTest, ATypedCodeThatExistsIsRefused) {
    UseNumbering(true);
    StorePlan(1, "P-1", "01", {});
    StartNewPlan({{"I1", "1"}});
    Ctl().SetHeaderText("ccode", "p-1");  // codes compare without regard to case
    const std::string before = Snapshot();
    ui().ExpectNotice("单据号重复,请重新输入!", "提示");

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), before);
    // The refused code is cleared from the header, so the user has to type another.
    EXPECT_EQ(Ctl().headerText("ccode"), "");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(log.Count("Numbering", "GetNumber"), 0u);
}

TEST_F(SaveNewTest, ATypedCodeIsStoredAsTyped) {
    UseNumbering(true);
    StartNewPlan({{"I1", "1"}});
    Ctl().SetHeaderText("ccode", "P-7");
    ui().ExpectNotice("单据保存完成!");
    ASSERT_TRUE(V().SaveNewVoucher());
    EXPECT_EQ(Value("select ccode from qv_MaterialAppVouch"), "P-7");
}

TEST_F(SaveNewTest, ALineThatFailsLeavesNoHeaderAndNoLine) {
    // The last of three lines fails, so anything the save stored before it must be undone too.
    FailOn("INSERT", "qv_MaterialAppVouchs", "NEW.cinvcode = 'I3'");
    StartNewPlan({{"I1", "1"}, {"I2", "2"}, {"I3", "3"}});
    ui().ExpectNotice("单据保存失败: " + Boom());

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), "");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
    EXPECT_FALSE(state().Conn().InTransaction());
    // The window was neither moved to the last page nor had its toolbar reset, as a successful
    // save would do.
    EXPECT_TRUE(window.calls.empty());
}

}  // namespace
}  // namespace plantest
