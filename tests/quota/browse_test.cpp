// Finding quota vouchers in the window: stepping by id, locating through the filter, the
// department data rights over both, and opening a voucher by id.
#include "quota_fixture.h"

namespace quotatest {
namespace {

class QuotaBrowse : public QuotaTest {
protected:
    void SetUp() override {
        Store({1, "Q001", false, {{1, "0101", "01", "100"}, {2, "02", "01", "50"}}});
        Store({2, "Q002", true, {{3, "0101", "02", "200"}}});
        Store({3, "Q003", false, {{4, "02", "03", "300"}}});
    }
    static std::string Shown(quota::FrmInfor& w) { return w.ctlVoucher1.headerText("ccode"); }
};

TEST_F(QuotaBrowse, SteppingStopsSilentlyAtEitherEnd) {
    quota::FrmInfor& w = Open();
    Do(w, "press lastpage");
    EXPECT_EQ(Shown(w), "Q003");
    Do(w, "key PgUp");
    EXPECT_EQ(Shown(w), "Q002");
    EXPECT_EQ(Pressable(w.HXToolbar1), kVerifiedQuota);
    Do(w, "key Ctrl+PgUp");
    EXPECT_EQ(Shown(w), "Q001");
    Do(w, "key PgUp");
    EXPECT_EQ(Shown(w), "Q001");
    EXPECT_EQ(Pressable(w.HXToolbar1), kUnverifiedQuota);
    Do(w, "key PgDn");
    Do(w, "key PgDn");
    Do(w, "key PgDn");
    EXPECT_EQ(Shown(w), "Q003");
    // Past the last the window keeps the last quota and the buttons of its state.
    EXPECT_EQ(Pressable(w.HXToolbar1), kUnverifiedQuota);
    ui.ExpectNotice("单据审核完成!");
    Do(w, "press check");
    Do(w, "key PgDn");
    EXPECT_EQ(Shown(w), "Q003");
    EXPECT_EQ(Pressable(w.HXToolbar1), kVerifiedQuota);
}

TEST_F(QuotaBrowse, FirstVoucherOfAnEmptyAccountIsAnEmptyVoucher) {
    account.Db().Execute("delete from QV_Informations");
    account.Db().Execute("delete from QV_Information");
    quota::FrmInfor& w = Open();
    Do(w, "press lastpage");
    EXPECT_EQ(Shown(w), "");
    EXPECT_EQ(Pressable(w.HXToolbar1), kEmptyWindow);
}

TEST_F(QuotaBrowse, LocateNarrowsTheSteppingUntilTheNextLocate) {
    quota::FrmInfor& w = Open();
    ui.ExpectFilter(kQuotaFilter, {{"单据号", {"Q002", "Q003"}}});
    Do(w, "key F3");
    EXPECT_EQ(Shown(w), "Q002");
    Do(w, "key Ctrl+PgUp");
    EXPECT_EQ(Shown(w), "Q002") << "Q001 is outside the condition";
    Do(w, "key Ctrl+PgDn");
    EXPECT_EQ(Shown(w), "Q003");

    // A condition that matches nothing leaves the voucher shown, but applies to the stepping.
    ui.ExpectFilter(kQuotaFilter, {{"单据号", {"X", "Y"}}});
    Do(w, "press locate");
    EXPECT_EQ(Shown(w), "Q003");
    Do(w, "press lastpage");
    EXPECT_EQ(Shown(w), "");

    // A cancelled locate changes nothing.
    ui.ExpectFilterCancel(kQuotaFilter);
    Do(w, "press locate");
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"}) << "locate leaves the window's own right";
}

TEST_F(QuotaBrowse, DepartmentRightsLimitSteppingAndTheLinesShown) {
    SetOption("7241", "1");
    RestrictDepartments({"02"});
    quota::FrmInfor& w = Open();
    Do(w, "press lastpage");
    EXPECT_EQ(Shown(w), "Q003");
    Do(w, "key PgUp");
    EXPECT_EQ(Shown(w), "Q001") << "Q002 has no line of department 02";
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 1);
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "cdepcode"), "02");
    // Refresh, and a voucher opened by id, keep to the rights too.
    Do(w, "key Ctrl+R");
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 1);
    quota::FrmInfor& byId = OpenQuota(1);
    EXPECT_EQ(byId.ctlVoucher1.BodyRowCount(), 1);
    EXPECT_EQ(byId.ctlVoucher1.bodyText(1, "cdepcode"), "02");
}

TEST_F(QuotaBrowse, RightsThatGrantNothingReachNothing) {
    SetOption("7241", "1");
    RestrictDepartments({});
    quota::FrmInfor& w = Open();
    Do(w, "press lastpage");
    EXPECT_EQ(Shown(w), "");
}

TEST_F(QuotaBrowse, OpenedByIdFromACommandLine) {
    quota::FrmInfor& w = OpenQuota(2);
    EXPECT_EQ(Shown(w), "Q002");
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 1);
    EXPECT_EQ(Pressable(w.HXToolbar1), kVerifiedQuota);

    // An id that names no voucher: an empty header, no lines.
    quota::FrmInfor& none = OpenQuota(99);
    EXPECT_EQ(Shown(none), "");
    EXPECT_EQ(none.ctlVoucher1.BodyRowCount(), 0);
    EXPECT_EQ(Pressable(none.HXToolbar1), kEmptyWindow);
    EXPECT_EQ(station.portal->Tabs().size(), 2u) << "a new window for every call";
}

TEST_F(QuotaBrowse, PrintPreviewAndExportRenderTheVoucher) {
    quota::FrmInfor& w = OpenQuota(1);
    EXPECT_EQ(w.cboTemp.Text(), "4  部门费用定额打印模版");
    Do(w, "press print");
    Do(w, "press printview");
    Do(w, "press export");
    ASSERT_EQ(w.ctlVoucher1.Printed().size(), 3u);
    EXPECT_EQ(w.ctlVoucher1.Printed()[2].kind, "export");
    EXPECT_EQ(w.ctlVoucher1.Decimals(1, "imoney"), 2);
}

TEST_F(QuotaBrowse, ChoosingATemplateWhileAddingStartsTheVoucherAgain) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    ASSERT_EQ(w.cboTemp.ListCount(), 1);
    EXPECT_EQ(w.cboTemp.Text(), "3  部门费用定额显示模版");
    TypeLines(w, {{"0101", "01", "10"}});
    w.cboTemp.UserChoose(0);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 0);
    EXPECT_EQ(w.ctlVoucher1.headerText("cmaker"), "演示用户");
    EXPECT_EQ(w.ctlVoucher1.headerText("ddate"), "2026-12-14");
    EXPECT_EQ(w.ctlVoucher1.headerText("cyear"), "") << "the year is the person's to enter again";
    // Browsing, a choice only names the print template.
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::Yes);
    Do(w, "press back");
    w.cboTemp.UserChoose(0);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
}

// Quota lines carry no demand date: the batch change asks while editing and then says so, and
// changes no line; while browsing it asks nothing.
TEST_F(QuotaBrowse, BatchDemandDateHasNoDateToCopy) {
    quota::FrmInfor& w = Open();
    Do(w, "press lastpage");
    w.BatchSetDueDate();
    Do(w, "press edit");
    ui.ExpectMessage("批改需求日期将按选择行记录的需求日期进行,确认批改吗?", suite::MsgAnswer::No);
    w.BatchSetDueDate();
    ui.ExpectMessage("批改需求日期将按选择行记录的需求日期进行,确认批改吗?", suite::MsgAnswer::Yes)
        .ExpectNotice("选择行记录需求日期不能为空!");
    w.BatchSetDueDate();
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "imoney"), "300");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing);
}

}  // namespace
}  // namespace quotatest
