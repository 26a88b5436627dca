// Two stations changing plans at the same time. On a server account a plan's transactions lock
// only what they change, so each invariant that once rested on the lock of the whole account is
// kept by a lock of its own; on a file account one writer follows the other. Both sides run at
// once: in two threads, or one of them holding its lock from another connection meanwhile.
#include <functional>
#include <future>

#include "plan/store/plan_locks.h"
#include "plan_store/plan_store_fixture.h"
#include "support/held_keys.h"
#include "support/quota_builder.h"

namespace plantest {
namespace {

using testsupport::EndsSoon;
using testsupport::HeldKeys;
using testsupport::StillWaiting;

class StationsAtOnceTest : public PlanStoreTest {
protected:
    bool OnServer() { return Db().GetDialect() == suite::Dialect::Server; }
    // A change of a stored plan with one line, and a statement whose value tells whether it wrote.
    struct PlanChangeCase {
        const char* what;
        long long id;
        bool verified;
        std::function<void()> prepare;
        std::function<bool(plan::PlanVoucher&)> change;
        const char* probe;
        const char* value;   // the probe's value: as before (refused) or as written
        const char* notice;  // shown when it writes; empty: none
    };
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
    const PlanChangeCase cases[] = {
        {"edit", 7, false,
         [this] {
             Edit(7);
             Ctl().SetBodyText(1, "iquantity", "5");
         },
         [](plan::PlanVoucher& v) { return v.SaveEditedVoucher(); },
         "select iquantity from qv_MaterialAppVouchs where autoid = 70", "1", ""},
        {"verify", 8, false, [this] { Show(8); }, [](plan::PlanVoucher& v) { return v.VerifyVoucher(); },
         "select coalesce(chandler, '') from qv_MaterialAppVouch where id = 8", "", ""},
        {"close", 9, true, [this] { Show(9); }, [](plan::PlanVoucher& v) { return v.CloseVoucher(); },
         "select coalesce(ccloser, '') from qv_MaterialAppVouch where id = 9", "", ""},
        {"delete", 10, false,
         [this] {
             Show(10);
             ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
         },
         [](plan::PlanVoucher& v) { return v.DeleteVoucher(); },
         "select count(*) from qv_MaterialAppVouchs where id = 10", "1", ""},
    };
    for (const PlanChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlan(c.id, "P" + std::to_string(c.id), "01", {{c.id * 10, {"I1", "1"}}}, c.verified);
        c.prepare();
        HeldKeys writer(account.ConnectionText(), {plan::PlanLockKey(c.id)},
                        {{"update qv_MaterialAppVouch set cmemo = ? where id = ?", {std::string("另一站点改过"), c.id}}});
        ui().ExpectNotice(plan::kPlanChangedText);
        auto change = std::async(std::launch::async, [&] { return c.change(V()); });

        EXPECT_TRUE(StillWaiting(change, writer));
        writer.Release();
        EXPECT_FALSE(change.get());
        EXPECT_EQ(Value(c.probe), c.value);
        EXPECT_EQ(Value("select cmemo from qv_MaterialAppVouch where id = ?", {c.id}), "另一站点改过");
    }
}

// On a server account a change of one plan does not wait for a station holding another plan;
// a file account has one writer at a time.
TEST_F(StationsAtOnceTest, ChangesOfOtherPlansGoOnWhileAStationHoldsAPlan) {
    if (!OnServer()) GTEST_SKIP() << "a file account has one writer";
    const PlanChangeCase cases[] = {
        {"verify", 21, false, [this] { Show(21); }, [](plan::PlanVoucher& v) { return v.VerifyVoucher(); },
         "select count(*) from qv_MaterialAppVouch where id = 21 and chandler is not null", "1", "单据审核完成!"},
        {"close", 22, true, [this] { Show(22); }, [](plan::PlanVoucher& v) { return v.CloseVoucher(); },
         "select count(*) from qv_MaterialAppVouch where id = 22 and ccloser is not null", "1", "单据关闭完成!"},
        {"delete", 23, false,
         [this] {
             Show(23);
             ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
         },
         [](plan::PlanVoucher& v) { return v.DeleteVoucher(); }, "select count(*) from qv_MaterialAppVouch where id = 23",
         "0", ""},
    };
    StorePlan(20, "P20", "01", {{200, {"I1", "1"}}}, true);
    for (const PlanChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlan(c.id, "P" + std::to_string(c.id), "01", {{c.id * 10, {"I1", "1"}}}, c.verified);
        c.prepare();
        if (*c.notice) ui().ExpectNotice(c.notice);
        HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(20)},
                       {{"update qv_MaterialAppVouch set cmemo = 'x' where id = 20", {}}});
        auto change = std::async(std::launch::async, [&] { return c.change(V()); });
        ASSERT_TRUE(EndsSoon(change));
        EXPECT_TRUE(change.get());
        other.Release();
        EXPECT_EQ(Value(c.probe), c.value);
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
        testsupport::QuotaBuilder(db).Id(1).Code("Q1").Month(2024, 5).Verified().Line(1, "01", "03", "1000").Insert();
        SetOption("7236", "1");
        SetOption("7238", "0");
    }
};

TEST_F(QuotaAtOnceTest, APlanSavedWhileAnotherUsesUpTheQuotaIsHeldAgainstWhatTheOtherStored) {
    StartNewPlan({{"I1", "1", "", "600", "2024-05-10"}});
    // Another station holds the same quota while it stores a plan of 700 against it.
    HeldKeys writer(
        account.ConnectionText(), {plan::QuotaLockKey("01", "03", "2024", "5")},
        {{"insert into qv_MaterialAppVouch(id, ccode, ddate, cdepcode) values(90, 'P90', '2024-05-01', '01')", {}},
         {"insert into qv_MaterialAppVouchs(autoid, id, cinvcode, iquantity, pprice, dduedate)"
          " values(900, 90, 'I2', 1, 700, '2024-05-20')",
          {}}});
    ui().ExpectNotice("超出2024年5月部门[部门01],材料分项指标[03-工具]的费用定额!\r\n\r\n费用定额:1000.00\r\n"
                      "可用金额:300.00\r\n本次填报金额:600.00\r\n超出金额:300.00",
                      "提示");
    auto save = std::async(std::launch::async, [&] { return V().SaveNewVoucher(); });

    EXPECT_TRUE(StillWaiting(save, writer));
    writer.Release();
    EXPECT_FALSE(save.get());
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), "1");
}

}  // namespace
}  // namespace plantest
