// Quota saves and state changes that meet another station's write lock or a full disk: they say
// why, store nothing and keep what was typed.
#include "quota_fixture.h"

#include "suite/db/database.h"
#include "support/busy_reason.h"
#include "support/statement_failures.h"

namespace quotatest {
namespace {

// Each test prepares a quota in its window, makes the write fail, and then checks both sides: the
// tables hold what they held before, and the window still shows the voucher. The failure comes
// from a second connection's open transaction, a value too long to keep, a trigger, or a filled
// disk. The expected notice is registered before the command that raises it, and a held
// transaction is rolled back before the tables are read.
class QuotaStorageFailures : public QuotaTest {
protected:
    // Another station's open write transaction, held until the test ends it.
    std::unique_ptr<suite::Connection> HoldWriteLock() {
        // The caller owns the connection and ends its transaction with RollbackTrans after the
        // refused command; a retry before that would meet the lock again.
        auto other = suite::OpenConnection(account.ConnectionText());
        other->BeginTrans();
        // Shortens the wait of the station's own connection, the one that has to give up. It is
        // not set back here, so later commands of the test run under it too.
        station.state->Conn().SetBusyTimeout(100);
        return other;
    }
    // No more room than the account has now; what a save is refused with then.
    std::string FillDisk() {
        // The qualifier matters: inside this class the plain name finds this method, not the
        // helper.
        const std::string full = testsupport::FillDisk(entry::OpenSharedConnection(station.state->session), "QV_Information");
        return "单据保存失败: 账套所在磁盘已满, 数据未能写入 (" + full + ")";
    }
};

TEST_F(QuotaStorageFailures, ANewSaveMeetingALockSaysWhyAndKeepsTheTypedQuota) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode Q001");
    TypeLines(w, {{"0101", "01", "100"}, {"02", "02", "200"}});
    auto other = HoldWriteLock();
    ui.ExpectNotice("单据保存失败: " + testsupport::BusyReason(*other));
    Do(w, "press save");
    other->RollbackTrans();

    EXPECT_EQ(Count("select count(*) from QV_Information"), 0);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "Q001");
    // Body rows count from 1, so this is the second typed line.
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "imoney"), "200");
    // Once the lock is gone the same quota saves.
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    // Exactly the two typed lines: the refused attempt left none behind to be counted twice.
    EXPECT_EQ(Count("select count(*) from QV_Informations"), 2);
}

TEST_F(QuotaStorageFailures, ALineThatCannotBeWrittenStoresNothingOfTheQuota) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode Q001");
    TypeLines(w, {{"0101", "01", "100"}, {"02", "02", "200"}});
    // Put there past the typed check (as a program may): more whole digits than can be kept.
    w.ctlVoucher1.SetBodyText(2, "imoney", "99999999999999999999.5");
    ui.ExpectNotice("单据保存失败: 数值 99999999999999999999.5 超出可精确保存的范围 (最多 15 位有效数字)");
    Do(w, "press save");
    EXPECT_EQ(Count("select count(*) from QV_Information"), 0);
    EXPECT_EQ(Count("select count(*) from QV_Informations"), 0);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
}

TEST_F(QuotaStorageFailures, ALineTheDatabaseRefusesStoresNothingOfTheQuota) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    Do(w, "head ccode Q001");
    TypeLines(w, {{"0101", "01", "100"}, {"02", "02", "200"}});
    // The condition matches only the line of 200. The line of 100 passes the trigger, so its
    // absence afterwards comes from undoing the whole save.
    testsupport::AddFailingTrigger(account.Db(), "refuse_line", "INSERT", "QV_Informations", "NEW.imoney = 200",
                                   "refused");
    ui.ExpectNotice("单据保存失败: " + testsupport::RefusalText(account.Db(), "refused"));
    Do(w, "press save");
    EXPECT_EQ(Count("select count(*) from QV_Information"), 0);
    EXPECT_EQ(Count("select count(*) from QV_Informations"), 0);
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "imoney"), "200");
}

TEST_F(QuotaStorageFailures, AnEditedSaveOnAFullDiskSaysWhyAndKeepsTheEdit) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    quota::FrmInfor& w = OpenQuota(1);
    Do(w, "press edit");
    // 65536 characters, because changing 100 to 150 alone might still fit into space the account
    // already has, and the save would then succeed.
    w.ctlVoucher1.SetHeaderText("cdefine3", std::string(64 * 1024, 'x'));  // more than the disk has room for
    Do(w, "cell 1 imoney 150");
    // The disk is filled while this argument is evaluated, after the quota was stored, opened and
    // put into edit, so only the save meets it.
    ui.ExpectNotice(FillDisk());
    Do(w, "press save");

    EXPECT_EQ(Value("select imoney from QV_Informations where autoid = 1"), "100");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherEditing);
    EXPECT_EQ(w.ctlVoucher1.bodyText(1, "imoney"), "150");
    // Closing a window in edit asks first. No drops the edit, so nothing more is written to the
    // full disk.
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::No);
    EXPECT_TRUE(station.portal->CloseTab(station.portal->CurrentTab()));
}

TEST_F(QuotaStorageFailures, StateChangesMeetingALockSayWhyAndChangeNothing) {
    struct Case {
        const char* command;
        bool verified;
        const char* question;  // asked first; "" none
        const char* failure;
    };
    // verified is the state each command starts from: uncheck needs a verified quota, while check
    // and del need an unverified one.
    const Case cases[] = {
        {"check", false, "", "单据审核失败: "},
        {"uncheck", true, "", "单据弃审失败: "},
        {"del", false, "确认要删除此单据吗?", "单据删除失败: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each pass stores id 1 and autoid 1 again, so both tables are emptied first.
        account.Db().Execute("delete from QV_Informations");
        account.Db().Execute("delete from QV_Information");
        Store({1, "Q001", c.verified, {{1, "0101", "01", "100"}}});
        // hxts is compared along with verify, so a write that left the verifier alone but touched
        // hxts would show too.
        const std::string before = Value("select coalesce(verify, '-') || ' ' || hxts from QV_Information");
        quota::FrmInfor& w = OpenQuota(1);
        auto other = HoldWriteLock();
        // An empty question has the terminating zero as its first character, so no message is
        // expected for check and uncheck.
        if (*c.question) ui.ExpectMessage(c.question, suite::MsgAnswer::Yes);
        ui.ExpectNotice(c.failure + testsupport::BusyReason(*other));
        Do(w, std::string("press ") + c.command);
        other->RollbackTrans();
        EXPECT_EQ(Value("select coalesce(verify, '-') || ' ' || hxts from QV_Information"), before);
        EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "Q001");
        EXPECT_TRUE(station.portal->CloseTab(station.portal->CurrentTab()));
    }
}

}  // namespace
}  // namespace quotatest
