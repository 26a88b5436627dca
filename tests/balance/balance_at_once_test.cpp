// The balance and its generation while another station writes: the generation locks the plans of
// the marked rows before it reads them, the balance its user's work tables; on a server account
// they do not wait for writers of other plans or other users.
#include <gtest/gtest.h>

#include <future>

#include "balance/balance_fixture.h"
#include "balance/work_tables_lock_key.h"
#include "plan/store/plan_locks.h"
#include "support/held_keys.h"

namespace balancetest {
namespace {

using testsupport::HeldKeys;

class BalanceAtOnceTest : public BalanceTest {
protected:
    bool OnServer() { return Db().GetDialect() == suite::Dialect::Server; }
    std::future<void> GenerateAside() {
        return std::async(std::launch::async, [this] { Generate(); });
    }
    std::future<void> LoadAside() {
        return std::async(std::launch::async, [this] { Load(); });
    }
};

// Another station changes the plan of the marked row while the run starts: the run waits for it,
// then is refused by what it stored, and writes nothing.
TEST_F(BalanceAtOnceTest, AGenerationWaitsForAStationChangingItsPlanAndIsRefusedByWhatItStored) {
    struct Case {
        const char* what;
        const char* change;
        const char* refusal;
    };
    const Case cases[] = {
        {"a close", "update qv_MaterialAppVouch set ccloser = '关闭人' where id = 1",
         "第1行,单据号[P001],存货[0202002_安全帽],单据已关闭,不能平衡生单!"},
        // Two generations of the same line make one requisition.
        {"another generation", "update qv_MaterialAppVouchs set cpcode = 'PR9999', cpautoid = 99 where autoid = 11",
         "第1行,单据号[P001],存货[0202002_安全帽]不存在或已被他人修改!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch;");
        Store({1, "P001", {{11, "0202002", "3"}}, "0101", "03"});
        Load();
        MarkSubtotal("0202002");
        HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(1)}, {{c.change, {}}});
        ui().ExpectMessage(c.refusal, suite::MsgAnswer::Ok, "");
        auto run = GenerateAside();
        EXPECT_TRUE(testsupport::StillWaiting(run, other));
        other.Release();
        run.get();
        EXPECT_EQ(Column("select count(*) from pu_appvouch"), "0");
        EXPECT_EQ(Column("select count(*) from qv_makepuVouch"), "0");
    }
    EXPECT_EQ(Column("select cpcode from qv_MaterialAppVouchs where autoid = 11"), "PR9999");
}

TEST_F(BalanceAtOnceTest, ABalanceOfAUserWaitsForAnotherOfTheSameUserAndKeepsOnlyItsOwnRows) {
    Store({1, "P001", {{11, "0202002", "3"}}, "0101", "03"});
    HeldKeys other(account.ConnectionText(), {balance::WorkTablesLockKey("demo")},
                   {{"insert into qv_matter (cuser, cinvcode, autoid) values ('demo', 'STRAY', 999)", {}}});
    auto load = LoadAside();
    EXPECT_TRUE(testsupport::StillWaiting(load, other));
    other.Release();
    load.get();
    EXPECT_EQ(Column("select cinvcode from qv_matter where cuser = 'demo' order by cinvcode"), "0202002");
}

TEST_F(BalanceAtOnceTest, GenerationsOfOtherPlansAndBalancesOfOtherUsersGoOnWithoutWaiting) {
    if (!OnServer()) GTEST_SKIP() << "a file account has one writer";
    Store({1, "P001", {{11, "0202002", "3"}}, "0101", "03"});
    Store({2, "P002", {{21, "0301002", "4"}}, "0101", "03"});
    {
        HeldKeys otherUser(account.ConnectionText(), {balance::WorkTablesLockKey("wang")},
                           {{"insert into qv_matter (cuser, cinvcode, autoid) values ('wang', 'X', 999)", {}}});
        auto load = LoadAside();
        ASSERT_TRUE(testsupport::EndsSoon(load));
        load.get();
    }
    MarkSubtotal("0301002");
    HeldKeys otherPlan(account.ConnectionText(), {plan::PlanLockKey(1)},
                       {{"update qv_MaterialAppVouch set cmemo = 'x' where id = 1", {}}});
    ExpectDone("0000000001");
    auto run = GenerateAside();
    ASSERT_TRUE(testsupport::EndsSoon(run));
    run.get();
    EXPECT_EQ(Column("select autoid, cpcode from qv_MaterialAppVouchs where cpcode is not null"), "21 0000000001");
}

}  // namespace
}  // namespace balancetest
