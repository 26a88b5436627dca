// The quota list: its rows under the filter, batch verify and unverify of the marked quotas, and
// opening a quota in its voucher window.
#include "quota_fixture.h"
#include "support/busy_reason.h"

namespace quotatest {
namespace {

class QuotaList : public QuotaTest {
protected:
    void SetUp() override {
        Store({1, "Q001", false, {{1, "0101", "01", "100"}, {2, "02", "02", "200"}}});
        Store({2, "Q002", true, {{3, "0101", "03", "300"}}});
        Store({3, "Q003", false, {{4, "02", "01", "400"}}});
    }
    // The list row of a quota line.
    static int RowOf(quota::FrmInforList& w, long long autoid) {
        for (int row = 1; row < w.VL1.RowCount(); ++row)
            if (w.VL1.CellText(row, w.VL1.ColIndex("autoid")) == std::to_string(autoid)) return row;
        throw std::runtime_error("no row of line " + std::to_string(autoid));
    }
    std::string Verifiers() {
        return Value("select group_concat(id || ':' || coalesce(verify, '-'), ' ')"
                     " from (select * from QV_Information order by id)");
    }
};

TEST_F(QuotaList, ShowsOneRowPerLineUnderTheFilter) {
    quota::FrmInforList& w = OpenList();
    EXPECT_EQ(w.VL1.RowCount(), 5);
    EXPECT_EQ(w.VL1.ColIndex("selcol"), 0);
    EXPECT_EQ(w.VL1.ListTitle, "部门费用定额列表");

    ui.ExpectFilter(kQuotaFilter, {{"单据号", {"Q002", "Q003"}}});
    Do(w, "key F3");
    EXPECT_EQ(w.VL1.RowCount(), 3);
    // A cancelled filter keeps the condition; the next refresh keeps to it.
    ui.ExpectFilterCancel(kQuotaFilter);
    Do(w, "press filter");
    Do(w, "key Ctrl+R");
    EXPECT_EQ(w.VL1.RowCount(), 3);
}

TEST_F(QuotaList, ListsOnlyTheLinesOfTheUsersDepartments) {
    SetOption("7241", "1");
    RestrictDepartments({"02"});
    quota::FrmInforList& w = OpenList();
    EXPECT_EQ(w.VL1.RowCount(), 3);  // the heading and the two lines of 02
    for (int row = 1; row < w.VL1.RowCount(); ++row) EXPECT_EQ(w.VL1.CellText(row, w.VL1.ColIndex("cdepcode")), "02");
    account.Db().Execute("delete from suite_data_right");
    Do(w, "key Ctrl+R");
    EXPECT_EQ(w.VL1.RowCount(), 1);
}

// The list shows a restricted user only his lines, but a batch changes whole quotas: one that also
// holds another department's line is left as it stands and named.
TEST_F(QuotaList, BatchesLeaveQuotasWithOtherDepartmentsLinesAlone) {
    SetOption("7241", "1");
    RestrictDepartments({"02"});
    quota::FrmInforList& w = OpenList();
    Do(w, "mark " + std::to_string(RowOf(w, 2)) + "," + std::to_string(RowOf(w, 4)));
    ui.ExpectNotice("已审核 1 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[Q001]含有其他部门的定额,没有该部门的数据权限, 未作修改!");
    Do(w, "press pcheck");
    EXPECT_EQ(Verifiers(), "1:- 2:审核人 3:演示用户");
}

TEST_F(QuotaList, BatchVerifyStampsTheMarkedUnverifiedQuotas) {
    quota::FrmInforList& w = OpenList();
    ui.ExpectNotice("没有选择记录!");
    Do(w, "press pcheck");

    // Both lines of Q001 (the header is stamped once in effect), and the verified Q002.
    Do(w, "mark " + std::to_string(RowOf(w, 1)) + "," + std::to_string(RowOf(w, 2)) + "," +
              std::to_string(RowOf(w, 3)));
    ui.ExpectNotice("已审核 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!");
    Do(w, "press pcheck");
    EXPECT_EQ(Verifiers(), "1:演示用户 2:审核人 3:-");
    EXPECT_EQ(Value("select verifydate from QV_Information where id = 1"), "2026-12-14");
    EXPECT_TRUE(w.MarkedRows().empty()) << "the list was read again";
    EXPECT_EQ(w.VL1.CellText(RowOf(w, 1), w.VL1.ColIndex("verify")), "演示用户");
}

TEST_F(QuotaList, BatchCommandsNameTheQuotasChangedElsewhereMeanwhile) {
    quota::FrmInforList& w = OpenList();
    account.Db().Execute("update QV_Information set verify = '别人' where id = 3");
    Do(w, "mark " + std::to_string(RowOf(w, 1)) + "," + std::to_string(RowOf(w, 2)) + "," +
              std::to_string(RowOf(w, 4)));
    ui.ExpectNotice("已审核 1 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[Q003]已被他人审核或删除, 未作修改!");
    Do(w, "press pcheck");
    EXPECT_EQ(Verifiers(), "1:演示用户 2:审核人 3:别人");

    // Shown verified, unverified elsewhere before the unverify: the batch changed nothing and
    // does not say it completed.
    account.Db().Execute("update QV_Information set verify = null where id = 2");
    Do(w, "mark " + std::to_string(RowOf(w, 3)));
    ui.ExpectMessage("确认要弃审选择的记录吗?", suite::MsgAnswer::Yes);
    ui.ExpectNotice("已弃审 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[Q002]已被他人弃审或删除, 未作修改!");
    Do(w, "press puncheck");
    EXPECT_EQ(Verifiers(), "1:演示用户 2:- 3:别人");
}

TEST_F(QuotaList, ABatchThatCannotWriteSaysWhyChangesNothingAndKeepsTheMarks) {
    quota::FrmInforList& w = OpenList();
    const std::string marks = std::to_string(RowOf(w, 1)) + "," + std::to_string(RowOf(w, 4));
    Do(w, "mark " + marks);
    auto other = suite::OpenConnection(account.ConnectionText());
    other->BeginTrans();
    other->Execute("update QV_Information set cmaker = cmaker where id = 3");
    station.state->Conn().SetBusyTimeout(100);
    ui.ExpectNotice("批量审核失败: " + testsupport::BusyReason(*other));
    Do(w, "press pcheck");
    other->RollbackTrans();
    EXPECT_EQ(Verifiers(), "1:- 2:审核人 3:-");
    EXPECT_EQ(w.MarkedRows().size(), 2u);
    // With the lock gone the same marks go through.
    ui.ExpectNotice("已审核 2 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!");
    Do(w, "press pcheck");
    EXPECT_EQ(Verifiers(), "1:演示用户 2:审核人 3:演示用户");
}

TEST_F(QuotaList, BatchUnverifyAsksAndClearsOnlyMarkedVerifiedQuotas) {
    account.Db().Execute("update QV_Information set verify = '审核人', verifydate = '2026-12-01' where id = 3");
    quota::FrmInforList& w = OpenList();
    Do(w, "mark " + std::to_string(RowOf(w, 1)) + "," + std::to_string(RowOf(w, 3)));

    ui.ExpectMessage("确认要弃审选择的记录吗?", suite::MsgAnswer::No);
    Do(w, "press puncheck");
    EXPECT_EQ(Verifiers(), "1:- 2:审核人 3:审核人");

    ui.ExpectMessage("确认要弃审选择的记录吗?", suite::MsgAnswer::Yes);
    ui.ExpectNotice("已弃审 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量弃审完成!");
    Do(w, "press puncheck");
    EXPECT_EQ(Verifiers(), "1:- 2:- 3:审核人") << "Q003 was not marked";
    EXPECT_EQ(Value("select coalesce(CAST(verifydate AS VARCHAR(20)), '-') from QV_Information where id = 2"), "-");
}

TEST_F(QuotaList, SelectAllAndNoneByHotKeys) {
    quota::FrmInforList& w = OpenList();
    Do(w, "key Ctrl+U");
    EXPECT_EQ(w.MarkedRows().size(), 4u);
    Do(w, "key Ctrl+G");
    EXPECT_TRUE(w.MarkedRows().empty());
}

TEST_F(QuotaList, DoubleClickOpensTheQuotaInItsWindow) {
    quota::FrmInforList& w = OpenList();
    Do(w, "open " + std::to_string(RowOf(w, 3)));
    auto* voucher = dynamic_cast<quota::FrmInfor*>(Current());
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->ctlVoucher1.headerText("ccode"), "Q002");
    EXPECT_EQ(Pressable(voucher->HXToolbar1), kVerifiedQuota);
    EXPECT_EQ(station.portal->Tabs().size(), 2u);
}

TEST_F(QuotaList, DoubleClickWithoutTheWindowRightOpensNothing) {
    quota::FrmInforList& w = OpenList();
    suite::ScriptedUi otherUi;
    testsupport::Station other(account, "B", otherUi);
    ASSERT_TRUE(other.login->TaskExec("ST090900", -1));
    ui.ExpectNotice("[部门费用定额]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
    Do(w, "open 1");
    EXPECT_EQ(station.portal->Tabs().size(), 1u);
}

// The batches change quotas as the voucher's verify and unverify do, under their rights: refused
// while another station holds them, naming it, and nothing is written.
TEST_F(QuotaList, BatchesAskTheVouchersVerifyRights) {
    quota::FrmInforList& w = OpenList();
    suite::ScriptedUi otherUi;
    testsupport::Station other(account, "B", otherUi);
    ASSERT_TRUE(other.login->TaskExec("ST090904", -1));
    ASSERT_TRUE(other.login->TaskExec("ST090905", -1));
    const std::string before = Verifiers();
    Do(w, "mark " + std::to_string(RowOf(w, 1)) + "," + std::to_string(RowOf(w, 3)));
    ui.ExpectNotice("[部门费用定额]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
    Do(w, "press pcheck");
    ui.ExpectNotice("[部门费用定额]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
    Do(w, "press puncheck");
    EXPECT_EQ(Verifiers(), before);
}

TEST_F(QuotaList, ClosingGivesTheListRightBack) {
    OpenList();
    EXPECT_TRUE(HeldRights("ST0910").count("ST0910"));
    station.portal->CloseTab(0);
    EXPECT_TRUE(HeldRights("ST0910").empty());
}

}  // namespace
}  // namespace quotatest
