// A save that meets another station's write lock or a full disk: it waits for a lock that goes,
// and otherwise says why, stores nothing and keeps what was typed.
#include <chrono>
#include <thread>

#include "plan_store/plan_store_fixture.h"
#include "support/busy_reason.h"
#include "support/statement_failures.h"

namespace plantest {
namespace {

using SaveFailuresTest = PlanStoreTest;

TEST_F(SaveFailuresTest, ASaveWaitsForAWriteLockHeldForAMoment) {
    auto other = suite::OpenConnection(account.ConnectionText());
    other->BeginTrans();
    other->Execute("update qv_MaterialAppVouch set ccode = ccode");
    StartNewPlan({{"I1", "10"}});
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->CommitTrans();
    });
    ui().ExpectNotice("单据保存完成!");
    const bool saved = V().SaveNewVoucher();
    release.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs"), "1");
}

TEST_F(SaveFailuresTest, ALockHeldTooLongRefusesTheSaveWithTheReasonAndKeepsTheTypedPlan) {
    UseNumbering(true);  // the numbering service would meet the same lock first
    StartNewPlan({{"I1", "10"}, {"I2", "3"}});
    Ctl().SetHeaderText("ccode", "P-1");
    auto other = suite::OpenConnection(account.ConnectionText());
    other->BeginTrans();
    state().Conn().SetBusyTimeout(100);
    ui().ExpectNotice("单据保存失败: " + testsupport::BusyReason(*other));

    EXPECT_FALSE(V().SaveNewVoucher());

    other->RollbackTrans();
    EXPECT_EQ(Snapshot(), "");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(Ctl().bodyText(2, "cinvcode"), "I2");
    EXPECT_EQ(Ctl().bodyText(2, "iquantity"), "3");
    EXPECT_FALSE(state().Conn().InTransaction());
    // Once the lock is gone the same plan saves.
    ui().ExpectNotice("单据保存完成!");
    EXPECT_TRUE(V().SaveNewVoucher());
}

TEST_F(SaveFailuresTest, AFullDiskRefusesTheSaveAndStoresNothing) {
    StartNewPlan({{"I1", "10"}});
    Ctl().SetHeaderText("cmemo", std::string(64 * 1024, 'x'));  // more than the disk has room for
    const std::string full = testsupport::FillDisk(state().Conn(), "qv_MaterialAppVouch");
    ui().ExpectNotice("单据保存失败: 账套所在磁盘已满, 数据未能写入 (" + full + ")");

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), "");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
    EXPECT_FALSE(state().Conn().InTransaction());
}

// The code of a new plan cannot be taken on a full disk: the save says the disk is full, not that
// the counter could not be read.
TEST_F(SaveFailuresTest, AFullDiskWhenTheCodeIsTakenIsToldAsAFullDisk) {
    if (Db().GetDialect() != suite::Dialect::Server)
        GTEST_SKIP() << "the counter is written by the numbering's own connection, which a file account's page "
                        "limit does not reach; the server fails every connection's write";
    UseNumbering(false);
    StartNewPlan({{"I1", "10"}});
    testsupport::FillDisk(state().Conn(), "VoucherHistory");
    ui().ExpectNotice("单据保存失败: 取不到单据号: 账套所在磁盘已满, 单据编号计数器未能写入。请腾出磁盘空间后再试一次。");

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), "");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
}

}  // namespace
}  // namespace plantest
