// Two stations changing plans at the same time. On a server account a plan's transactions lock
// only what they change, so each invariant that once rested on the lock of the whole account is
// kept by a lock of its own; on a file account one writer follows the other. Both sides run at
// once: in two threads, or one of them holding its lock from another connection meanwhile.
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "plan/store/plan_locks.h"
#include "plan_store/plan_store_fixture.h"

namespace plantest {
namespace {

using namespace std::chrono_literals;

class StationsAtOnceTest : public PlanStoreTest {
protected:
    using Statements = std::vector<std::pair<std::string, suite::Params>>;
    // Another station's transaction that locks `keys`, writes and holds on until `release` is set.
    std::future<void> HoldWhileWriting(const std::vector<std::string>& keys, const Statements& writes,
                                       std::promise<void>& release) {
        std::promise<void> held;
        auto locked = held.get_future();
        auto done = std::async(std::launch::async, [&, keys, writes, held = std::move(held)]() mutable {
            auto other = suite::OpenConnection(account.ConnectionText());
            other->BeginTrans(suite::TransactionLocks::Keys);
            other->LockKeys(keys);
            for (const auto& [sql, params] : writes) other->Execute(sql, params);
            held.set_value();
            release.get_future().wait();
            other->CommitTrans();
        });
        locked.wait();
        return done;
    }
    // Whether `work` is still running after a moment: it waits for a lock.
    template <typename F>
    static bool StillWaiting(std::future<F>& work) {
        return work.wait_for(300ms) == std::future_status::timeout;
    }
};

TEST_F(StationsAtOnceTest, PlansSavedAtOnceGetKeysAndCodesOfTheirOwnAndKeepAllTheirLines) {
    OtherStation other(account.ConnectionText());
    constexpr int kPlans = 6;
    auto saveMany = [](plan::PlanVoucher& voucher, suite::ScriptedUi& ui, const std::string& maker,
                       const std::string& item) {
        int saved = 0;
        for (int i = 0; i < kPlans; ++i) {
            StartNewPlanIn(voucher, maker, {{item, "1"}, {item, "2"}, {item, "3"}});
            ui.ExpectNotice("单据保存完成!");
            saved += voucher.SaveNewVoucher() ? 1 : 0;
        }
        return saved;
    };
    auto theirs = std::async(std::launch::async, [&] {
        return saveMany(*other.voucher, *other.ui, other.login->userName, "B");
    });
    const int ours = saveMany(V(), ui(), login->userName, "A");

    EXPECT_EQ(ours, kPlans);
    EXPECT_EQ(theirs.get(), kPlans);
    EXPECT_TRUE(other.ui->Failures().empty()) << other.ui->Failures().front();
    EXPECT_EQ(Value("select count(distinct id) from qv_MaterialAppVouch"), std::to_string(2 * kPlans));
    EXPECT_EQ(Value("select count(distinct ccode) from qv_MaterialAppVouch"), std::to_string(2 * kPlans));
    EXPECT_EQ(Value("select count(distinct autoid) from qv_MaterialAppVouchs"), std::to_string(6 * kPlans));
    // Every plan holds its own three lines of its own station's item.
    EXPECT_EQ(Value("select count(*) from (select v.id from qv_MaterialAppVouch v join qv_MaterialAppVouchs s"
                    " on s.id = v.id group by v.id having count(*) <> 3 or min(s.cinvcode) <> max(s.cinvcode)) t"),
              "0");
}

TEST_F(StationsAtOnceTest, KeysFollowRowsWrittenWithoutTheCounter) {
    StorePlan(40, "P40", "01", {{400, {"I1", "1"}}});
    StartNewPlan({{"I1", "10"}, {"I2", "20"}});
    ui().ExpectNotice("单据保存完成!");
    ASSERT_TRUE(V().SaveNewVoucher());
    EXPECT_EQ(Value("select max(id) from qv_MaterialAppVouch"), "41");
    EXPECT_EQ(Value("select min(autoid) from qv_MaterialAppVouchs where id = 41"), "401");
    EXPECT_EQ(Value("select max(autoid) from qv_MaterialAppVouchs where id = 41"), "402");
}

// Each change of a stored plan, with what it changes.
TEST_F(StationsAtOnceTest, AChangeWaitsForAnotherStationChangingThePlanAndIsThenRefused) {
    struct Case {
        const char* what;
        long long id;
        std::function<void()> prepare;
        std::function<bool(plan::PlanVoucher&)> change;
        const char* unchanged;  // a statement whose value the refused change would have changed
        const char* before;
    };
    const Case cases[] = {
        {"edit", 7,
         [this] {
             Edit(7);
             Ctl().SetBodyText(1, "iquantity", "5");
         },
         [](plan::PlanVoucher& v) { return v.SaveEditedVoucher(); },
         "select iquantity from qv_MaterialAppVouchs where autoid = 70", "1"},
        {"verify", 8, [this] { Show(8); }, [](plan::PlanVoucher& v) { return v.VerifyVoucher(); },
         "select coalesce(chandler, '') from qv_MaterialAppVouch where id = 8", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlan(c.id, "P" + std::to_string(c.id), "01", {{c.id * 10, {"I1", "1"}}});
        c.prepare();
        std::promise<void> release;
        auto writer = HoldWhileWriting({plan::PlanLockKey(c.id)},
                                       {{"update qv_MaterialAppVouch set cmemo = ? where id = ?",
                                         {std::string("另一站点改过"), c.id}}},
                                       release);
        ui().ExpectNotice(plan::kPlanChangedText);
        auto change = std::async(std::launch::async, [&] { return c.change(V()); });

        EXPECT_TRUE(StillWaiting(change));
        release.set_value();
        writer.get();
        EXPECT_FALSE(change.get());
        EXPECT_EQ(Value(c.unchanged), c.before);
        EXPECT_EQ(Value("select cmemo from qv_MaterialAppVouch where id = ?", {c.id}), "另一站点改过");
    }
}

// Department 01 with a verified quota of 1000 for indicator 03 in May 2024; items I1 and I2 fall
// under it.
class QuotaAtOnceTest : public StationsAtOnceTest {
protected:
    void SetUp() override {
        login->year = "2024";
        auto& db = Db();
        db.Execute("delete from hxsystem.ky_period");
        db.Execute("insert into hxsystem.ky_period(cacc_id, iyear, iid, dbegin, dend)"
                   " values('001', 2024, 5, '2024-05-01', '2024-05-31')");
        db.Execute("insert into department(cdepcode, cdepname) values('01', '部门01')");
        db.Execute("insert into qv_invfx(cfxcode, cfxname) values('03', '工具')");
        db.Execute("insert into qv_invdz(cfxcode, cinvccode) values('03', '01')");
        for (auto [inv, cls] : {std::pair{"I1", "0101"}, {"I2", "0102"}})
            db.Execute("insert into inventory(cinvcode, cinvname, cinvccode) values(?, ?, ?)", {inv, inv, cls});
        db.Execute("insert into QV_Information(id, ccode, cyear, cmonth, verify) values(1, 'Q1', 2024, 5, '审核人')");
        db.Execute("insert into QV_Informations(autoid, id, cdepcode, cfxcode, imoney) values(1, 1, '01', '03', 1000)");
        SetOption("7236", "1");
        SetOption("7238", "0");
    }
};

TEST_F(QuotaAtOnceTest, APlanSavedWhileAnotherUsesUpTheQuotaIsHeldAgainstWhatTheOtherStored) {
    StartNewPlan({{"I1", "1", "", "600", "2024-05-10"}});
    // Another station holds the same quota while it stores a plan of 700 against it.
    std::promise<void> release;
    auto writer = HoldWhileWriting(
        {plan::QuotaLockKey("01", "03", "2024", "5")},
        {{"insert into qv_MaterialAppVouch(id, ccode, ddate, cdepcode) values(90, 'P90', '2024-05-01', '01')", {}},
         {"insert into qv_MaterialAppVouchs(autoid, id, cinvcode, iquantity, pprice, dduedate)"
          " values(900, 90, 'I2', 1, 700, '2024-05-20')",
          {}}},
        release);
    ui().ExpectNotice("超出2024年5月部门[部门01],材料分项指标[03-工具]的费用定额!\r\n\r\n费用定额:1000.00\r\n"
                      "可用金额:300.00\r\n本次填报金额:600.00\r\n超出金额:300.00",
                      "提示");
    auto save = std::async(std::launch::async, [&] { return V().SaveNewVoucher(); });

    EXPECT_TRUE(StillWaiting(save));
    release.set_value();
    writer.get();
    EXPECT_FALSE(save.get());
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "1");
}

}  // namespace
}  // namespace plantest
