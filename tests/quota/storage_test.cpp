// Storing quota vouchers through the window: new saves with their numbering, edited saves under
// the versions they were read with, delete, verify and unverify.
#include "quota_fixture.h"

#include "suite/base/decimal.h"

namespace quotatest {
namespace {

// The tests work the voucher window as a user does, with typed fields, toolbar presses and hot
// keys, and then compare the tables, the window and the rights the station holds. Store and direct
// statements prepare the data, and a statement run while a window is open plays the other user
// whose change the window has not read. Notices and questions are registered before the command
// that raises them. A successful save ends in the browsing state; a refused one stays in adding or
// editing, so several tests correct the input and save again.
class QuotaStorage : public QuotaTest {};

TEST_F(QuotaStorage, NewVoucherKeepsOnlyLinesWithIndicatorAndAmount) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    EXPECT_EQ(w.ctlVoucher1.headerText("cyear"), "2026");
    EXPECT_EQ(w.ctlVoucher1.headerText("cmonth"), "12");
    EXPECT_EQ(w.ctlVoucher1.headerText("cmaker"), "演示用户");
    Do(w, "head ccode Q001");
    // Three lines are typed and the middle one has amount 0, so two are stored.
    TypeLines(w, {{"0101", "01", "5000"}, {"02", "02", "0"}, {"02", "03", "1200.25"}});
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");

    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(Value("select ccode from QV_Information where id = 1"), "Q001");
    EXPECT_EQ(Value("select cyear || '-' || cmonth from QV_Information where id = 1"), "2026-12");
    EXPECT_EQ(Count("select count(*) from QV_Informations where id = 1"), 2) << "the line of amount 0 is not kept";
    EXPECT_EQ(Value("select imoney from QV_Informations where id = 1 and cfxcode = '03'"), "1200.25");
    // The window ends on the voucher just stored, browsing.
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "Q001");
    // Two rows although three were typed: the window shows the voucher as stored, not as typed.
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 2);
    EXPECT_EQ(w.ctlVoucher1.headerText("id"), "1");
    EXPECT_EQ(Pressable(w.HXToolbar1), kUnverifiedQuota);
}

// An amount typed in any form the one rule takes is stored as its plain number, and so is every
// sum of the quota: a quota never holds a thousandth of what was typed.
TEST_F(QuotaStorage, AmountsTypedWithSeparatorsAreStoredAndSummedAsTheirNumbers) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode Q001");
    TypeLines(w, {{"0101", "01", "5000"}, {"02", "02", "5,000"}, {"02", "03", "+5,000.00"}});
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    // Compared as decimals, so the digits after the point in the database's text do not matter:
    // 5000 and 5000.00 are the same amount.
    for (const char* indicator : {"01", "02", "03"})
        EXPECT_EQ(suite::Decimal::FromText(
                      Value("select imoney from QV_Informations where id = 1 and cfxcode = ?", {std::string(indicator)})),
                  suite::Decimal(5000))
            << indicator;
    // 3 x 5000 = 15000. Were the comma taken as the end of the number, the sum would be 5000 + 5 +
    // 5 = 5010.
    EXPECT_EQ(suite::Decimal::FromText(Value("select sum(imoney) from QV_Informations where id = 1")),
              suite::Decimal(15000));
}

TEST_F(QuotaStorage, AutomaticCodeTakenAlreadyGivesWayToTheNextOne) {
    UseNumbering(false, true);
    // The ids are far from the codes on purpose of the check below: id 7 holds 0001 and id 8 holds
    // 0002, so neither number can be mistaken for the other.
    Store({7, "0001", false, {{1, "0101", "01", "10"}}});
    // A stored voucher without lines is in no list, but its code is taken all the same.
    Store({8, "0002", false, {}});
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "0001") << "the proposal is only a preview";
    TypeLines(w, {{"0101", "01", "100"}});
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");

    // The save passes over 0001 and 0002 and takes 0003, while the id follows the stored 7 and 8.
    // The window must then show the code really stored, not the previewed one.
    EXPECT_EQ(Value("select ccode from QV_Information where id = 9"), "0003");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "0003");
}

TEST_F(QuotaStorage, TypedCodeTakenAlreadyIsRefusedAndNothingIsStored) {
    Store({1, "Q001", false, {{1, "0101", "01", "10"}}});
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode q001");  // codes compare without regard to case
    TypeLines(w, {{"02", "02", "300"}});
    ui.ExpectNotice("单据号重复,请重新输入!");
    Do(w, "press save");

    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    // The refused code is emptied, while the window stays in adding with its line.
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "");
    EXPECT_EQ(Count("select count(*) from QV_Information"), 1);
    EXPECT_EQ(Count("select count(*) from QV_Informations"), 1);
    EXPECT_TRUE(HeldRights().count("ST090901")) << "the voucher is still being added";

    // Only the code is typed again; the line of 300 is still in the window and is saved with it.
    Do(w, "head ccode Q002");
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    EXPECT_EQ(Value("select ccode from QV_Information where id = 2"), "Q002");
    // The right is held for as long as the voucher is being added, through the refused save, and
    // is given back by the one that succeeds.
    EXPECT_FALSE(HeldRights().count("ST090901"));
}

TEST_F(QuotaStorage, SaveRefusals) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode " + std::string(31, 'A'));
    TypeLines(w, {{"0101", "01", "1"}});
    ui.ExpectNotice("单据号超长,请检查单据号规则!");
    Do(w, "press save");

    // A code of acceptable length, so that the next save is stopped by the body and not by the
    // code.
    Do(w, "head ccode Q1");
    Do(w, "line 1");
    Do(w, "press deletearow");
    Do(w, "press addarow");  // a blank line goes before the count
    ui.ExpectNotice("没有表体数据!");
    Do(w, "press save");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(Count("select count(*) from QV_Information"), 0);
}

TEST_F(QuotaStorage, VoucherWithNoLineToStoreIsRefused) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode Q1");
    // Three spellings of zero: the amount has to be judged as a number, since a comparison with
    // the text "0" would let "-0" and "0.00" through.
    for (const char* amounts : {"0", "-0", "0.00"}) {
        SCOPED_TRACE(amounts);
        // Typing starts at the first line again, so each pass overwrites the two lines of the last
        // one and the row count stays 2.
        TypeLines(w, {{"0101", "01", amounts}, {"02", "02", amounts}});
        ui.ExpectNotice("没有表体数据!");
        Do(w, "press save");
        EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
        EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 2) << "what was typed stays";
        EXPECT_EQ(Count("select count(*) from QV_Information"), 0);
    }
}

TEST_F(QuotaStorage, VoucherOfAnotherYearIsRefusedAtSave) {
    StoredQuota old{1, "Q001", false, {{1, "0101", "01", "100"}}};
    // Stored directly, which bypasses the window's check: 2010 is neither 2026 nor 2027.
    old.year = 2010;
    Store(old);
    quota::FrmInfor& w = OpenQuota(1);
    Do(w, "press edit");
    // The edit does not touch the year, yet the save is refused: the year is checked as it stands
    // in the header, not only when it was changed.
    Do(w, "cell 1 imoney 150");
    ui.ExpectNotice("年度必须是本账套的年度2026或下一年度2027!");
    Do(w, "press save");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing);
    EXPECT_EQ(Value("select imoney from QV_Informations where autoid = 1"), "100");

    // The window is still in edit after the refusal, so correcting the year is enough to save.
    Do(w, "head cyear 2026");
    ui.ExpectNotice("单据修改完成!");
    Do(w, "press save");
    EXPECT_EQ(Value("select cyear from QV_Information where id = 1"), "2026");
}

TEST_F(QuotaStorage, EditedSaveWritesChangedAddedAndDeletedLines) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}, {2, "02", "02", "200"}}});
    quota::FrmInfor& w = OpenQuota(1);
    Do(w, "press edit");
    EXPECT_EQ(Pressable(w.HXToolbar1), kEditing);
    Do(w, "cell 1 imoney 150");
    Do(w, "line 2");
    Do(w, "press deletearow");
    TypeLines(w, {{"02", "03", "80"}}, 2);
    ui.ExpectNotice("单据修改完成!");
    Do(w, "press save");

    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(Value("select group_concat(cdepcode || '/' || cfxcode || '=' || imoney, ' ')"
                    " from (select * from QV_Informations where id = 1 order by autoid)"),
              "0101/01=150 02/03=80");
    EXPECT_EQ(Pressable(w.HXToolbar1), kUnverifiedQuota);
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"}) << "the edit gave its right back";
}

// Lines shown before the user was restricted: the stored department decides, and nothing of the
// save stays when one line is out of reach.
TEST_F(QuotaStorage, AnotherDepartmentsLineIsNotChangedOrDeleted) {
    const std::vector<std::vector<std::string>> edits = {{"cell 2 imoney 250"}, {"line 2", "press deletearow"}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.back());
        account.Db().Execute("delete from QV_Informations");
        account.Db().Execute("delete from QV_Information");
        SetOption("7241", "0");
        Store({1, "Q001", false, {{1, "0101", "01", "100"}, {2, "02", "02", "200"}}});
        quota::FrmInfor& w = OpenQuota(1);
        Do(w, "press edit");
        Do(w, "cell 1 imoney 150");
        for (const std::string& command : edit) Do(w, command);
        SetOption("7241", "1");
        RestrictDepartments({"0101"});
        ui.ExpectNotice("没有该部门的数据权限,不能修改该部门的定额!");
        Do(w, "press save");
        EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing) << "the edit stays on screen";
        EXPECT_EQ(Value("select group_concat(imoney, ' ') from (select * from QV_Informations order by autoid)"),
                  "100 200");
        ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::No);
        EXPECT_TRUE(station.portal->CloseTab(station.portal->CurrentTab()));
        // Clears the restriction for the next pass, which opens the voucher unrestricted again.
        account.Db().Execute("delete from suite_data_right");
    }
}

// Delete, verify and unverify change the whole voucher: a restricted user who sees only his own
// line of a voucher that also holds another department's line changes none of it.
TEST_F(QuotaStorage, WholeVoucherCommandsRefuseAVoucherWithOtherDepartmentsLines) {
    struct Case {
        const char* command;
        bool verified;
    };
    // Only uncheck starts from a verified voucher. The other two need an unverified one, or they
    // would be refused for that state instead.
    for (const Case& c : {Case{"press del", false}, Case{"press check", false}, Case{"press uncheck", true}}) {
        SCOPED_TRACE(c.command);
        account.Db().Execute("delete from QV_Informations");
        account.Db().Execute("delete from QV_Information");
        account.Db().Execute("delete from suite_data_right");
        SetOption("7241", "1");
        Store({1, "Q001", c.verified, {{1, "0101", "01", "100"}, {2, "02", "02", "200"}}});
        RestrictDepartments({"02"});
        quota::FrmInfor& w = OpenQuota(1);
        ASSERT_EQ(w.ctlVoucher1.BodyRowCount(), 1) << "only the line of 02 is shown";
        const std::string before = Value("select coalesce(verify, '-') || ' ' || hxts from QV_Information");
        // Delete asks its question before the departments are checked, so the refusal follows a
        // Yes.
        if (std::string(c.command) == "press del") ui.ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
        ui.ExpectNotice("单据含有其他部门的定额,没有该部门的数据权限,不能操作此单据!");
        Do(w, c.command);
        EXPECT_EQ(Value("select coalesce(verify, '-') || ' ' || hxts from QV_Information"), before);
        // Both lines are counted, the hidden one of 0101 included: a delete of just the visible
        // line would leave 1.
        EXPECT_EQ(Count("select count(*) from QV_Informations"), 2);
        EXPECT_TRUE(station.portal->CloseTab(station.portal->CurrentTab()));
    }
}

// The header of a voucher with another department's line is that department's as well: a
// restricted user changes his lines, not the header.
TEST_F(QuotaStorage, EditedSaveKeepsTheHeaderOfAVoucherWithOtherDepartmentsLines) {
    SetOption("7241", "1");
    Store({1, "Q001", false, {{1, "0101", "01", "100"}, {2, "02", "02", "200"}}});
    RestrictDepartments({"02"});
    quota::FrmInfor& w = OpenQuota(1);
    Do(w, "press edit");
    Do(w, "head cmonth 11");
    Do(w, "cell 1 imoney 250");
    ui.ExpectNotice("单据含有其他部门的定额,没有该部门的数据权限,不能修改表头!");
    Do(w, "press save");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing) << "the edit stays on screen";
    // Reads the month and then the amounts by autoid. "12 100 200" means that neither the header
    // nor the user's own line was written.
    EXPECT_EQ(Value("select cmonth || ' ' || group_concat(imoney, ' ') from QV_Information h"
                    " join (select * from QV_Informations order by autoid) l on l.id = h.id group by h.cmonth"),
              "12 100 200");
    // The month as it was: his line alone is saved.
    Do(w, "head cmonth 12");
    // Typing 11 and then 12 again leaves the header equal to the stored one, so it counts as
    // unchanged and the save passes.
    ui.ExpectNotice("单据修改完成!");
    Do(w, "press save");
    EXPECT_EQ(Value("select group_concat(imoney, ' ') from (select * from QV_Informations order by autoid)"),
              "100 250");
}

// Someone else changed the header, or one of the lines being saved: nothing of this save stays.
TEST_F(QuotaStorage, EditedSaveUnderChangedVersionsIsRefusedAndRolledBack) {
    struct Case {
        const char* what;
        const char* concurrent;
    };
    const Case cases[] = {
        {"header", "update QV_Information set cmaker = '别人' where id = 1"},
        {"line", "update QV_Informations set imoney = 999 where autoid = 2"},
        {"deleted", "delete from QV_Information where id = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account.Db().Execute("delete from QV_Informations");
        account.Db().Execute("delete from QV_Information");
        Store({1, "Q001", false, {{1, "0101", "01", "100"}, {2, "02", "02", "200"}}});
        quota::FrmInfor& w = OpenQuota(1);
        Do(w, "press edit");
        Do(w, "head cmonth 11");
        Do(w, "cell 1 imoney 150");
        Do(w, "cell 2 imoney 250");
        TypeLines(w, {{"02", "03", "80"}}, 3);
        // Runs after the voucher was read and edited, so the window saves under versions that are
        // no longer current.
        account.Db().Execute(c.concurrent);

        ui.ExpectNotice("本单据已经不存在或被人修改过!");
        Do(w, "press save");
        EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing) << "the edit stays on screen";
        EXPECT_EQ(w.ctlVoucher1.bodyText(1, "imoney"), "150");
        // Compared as "not 11" rather than "12", because in the deleted case there is no header
        // left to read a month from.
        EXPECT_NE(Value("select cmonth from QV_Information where id = 1"), "11");
        EXPECT_EQ(Value("select imoney from QV_Informations where autoid = 1"), "100");
        // The added line must be gone too, not only the changes to lines that existed before.
        EXPECT_EQ(Count("select count(*) from QV_Informations where cfxcode = '03'"), 0);
        ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::No);
        EXPECT_TRUE(station.portal->CloseTab(station.portal->CurrentTab()));
    }
}

TEST_F(QuotaStorage, DeleteAsksAndEndsOnTheLastVoucher) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    Store({2, "Q002", false, {{2, "02", "02", "200"}}});
    quota::FrmInfor& w = OpenQuota(2);

    ui.ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::No);
    // The Del key and the del button lead to the same question; answering No leaves both vouchers
    // stored.
    Do(w, "key Del");
    EXPECT_EQ(Count("select count(*) from QV_Information"), 2);

    ui.ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
    Do(w, "press del");
    EXPECT_EQ(Count("select count(*) from QV_Information where id = 2"), 0);
    EXPECT_EQ(Count("select count(*) from QV_Informations where id = 2"), 0);
    // With Q002 gone the window moves to the voucher that is left instead of standing empty.
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "Q001");
    EXPECT_FALSE(HeldRights().count("ST090903"));
}

TEST_F(QuotaStorage, DeleteOfAVoucherVerifiedElsewhereIsRefused) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    quota::FrmInfor& w = OpenQuota(1);
    // The window still shows the voucher as unverified, so the delete gets past the question and
    // is refused only against the stored row, with the notice for a changed voucher.
    account.Db().Execute("update QV_Information set verify = '别人' where id = 1");
    ui.ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
    ui.ExpectNotice("本单据已经不存在或被人修改过!");
    Do(w, "press del");
    EXPECT_EQ(Count("select count(*) from QV_Information"), 1);
}

TEST_F(QuotaStorage, VerifyAndUnverifyStampAndClearTheVerifier) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    quota::FrmInfor& w = OpenQuota(1);
    ui.ExpectNotice("单据审核完成!");
    Do(w, "key Ctrl+U");
    EXPECT_EQ(Value("select verify || ' ' || verifydate from QV_Information where id = 1"), "演示用户 2026-12-14");
    EXPECT_EQ(w.ctlVoucher1.headerText("verify"), "演示用户");
    EXPECT_EQ(Pressable(w.HXToolbar1), kVerifiedQuota);

    // The window knows this voucher is verified, so it refuses before asking: no delete question
    // is expected here.
    ui.ExpectNotice("单据已审核,不能删除!");
    Do(w, "press del");
    ui.ExpectNotice("单据已审核,弃审后才能修改!");
    Do(w, "press edit");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);

    ui.ExpectNotice("单据弃审完成!");
    Do(w, "key Ctrl+Q");
    // The date is cast to text so that the word 'null' can take its place in coalesce. Both the
    // verifier and the date must be cleared, not only the name.
    EXPECT_EQ(Value("select coalesce(verify, 'null') || ' ' || coalesce(CAST(verifydate AS VARCHAR(20)), 'null')"
                    " from QV_Information"),
              "null null");
    EXPECT_EQ(Pressable(w.HXToolbar1), kUnverifiedQuota);
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"}) << "every command gave its right back";
}

TEST_F(QuotaStorage, VerifyOrUnverifyAfterAChangeElsewhereIsRefused) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    quota::FrmInfor& w = OpenQuota(1);
    // The change is to the month, not to the verifier: any newer version of the header is enough
    // to refuse the verify.
    account.Db().Execute("update QV_Information set cmonth = 11 where id = 1");
    ui.ExpectNotice("本单据已经不存在或被人修改过!");
    Do(w, "press check");
    EXPECT_EQ(Value("select coalesce(verify, '') from QV_Information"), "");

    // Refresh reads the header again with its current version, after which the same command goes
    // through.
    Do(w, "press refresh");
    ui.ExpectNotice("单据审核完成!");
    Do(w, "press check");
    account.Db().Execute("update QV_Information set cmonth = 10 where id = 1");
    ui.ExpectNotice("本单据已经不存在或被人修改过!");
    Do(w, "press uncheck");
    // The refused unverify leaves the verifier in place.
    EXPECT_EQ(Value("select verify from QV_Information"), "演示用户");
}

}  // namespace
}  // namespace quotatest
