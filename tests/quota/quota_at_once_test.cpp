// Quota vouchers changed while another station holds a plan against the same quota: verifying or
// unverifying a quota changes what remains of it, so it waits for the plan's transaction, which
// locked the quota's key; on a server account quotas of other departments or months go on.
#include <functional>
#include <future>

#include "entry/quota_lock_key.h"
#include "quota_fixture.h"
#include "support/held_keys.h"

namespace quotatest {
namespace {

using testsupport::HeldKeys;

class QuotaChangesAtOnceTest : public QuotaTest {
protected:
    struct Change {
        const char* what;
        bool verified;  // the quota as stored before
        // Opens the window and gives the person's action in it.
        std::function<std::function<void()>(QuotaChangesAtOnceTest&)> open;
        const char* notice;
        const char* verifier;  // after the change
    };
    static std::vector<Change> Changes() {
        return {
            {"verify", false,
             [](QuotaChangesAtOnceTest& t) -> std::function<void()> {
                 quota::FrmInfor& w = t.OpenQuota(1);
                 return [&w] { Do(w, "key Ctrl+U"); };
             },
             "单据审核完成!", "演示用户"},
            {"unverify", true,
             [](QuotaChangesAtOnceTest& t) -> std::function<void()> {
                 quota::FrmInfor& w = t.OpenQuota(1);
                 return [&w] { Do(w, "key Ctrl+Q"); };
             },
             "单据弃审完成!", "-"},
            {"batch verify", false,
             [](QuotaChangesAtOnceTest& t) -> std::function<void()> {
                 quota::FrmInforList& w = t.OpenList();
                 Do(w, "mark 1");
                 return [&w] { Do(w, "press pcheck"); };
             },
             "已审核 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!", "演示用户"},
        };
    }
    // Opens the window (which may write: before the other station holds anything) and gives the
    // action to run in a thread of its own.
    std::function<void()> Open(const Change& c) {
        std::function<void()> action = c.open(*this);
        ui.ExpectNotice(c.notice);
        return action;
    }
    static std::future<void> Aside(std::function<void()> action) {
        return std::async(std::launch::async, std::move(action));
    }
    std::string Verifier() { return Value("select coalesce(verify, '-') from QV_Information where id = 1"); }
    // Another station saving a plan of department 0101 held against the quota of indicator 01 in
    // December 2026.
    HeldKeys PlanHeldAgainst(const std::string& dep) {
        return HeldKeys(account.ConnectionText(), {entry::QuotaLockKey(dep, "01", "2026", "12")},
                        {{"insert into qv_MaterialAppVouch (id, ccode, ddate, cdepcode) values (90, 'P90', '2026-12-01', ?)",
                          {dep}}});
    }
};

TEST_F(QuotaChangesAtOnceTest, AQuotaChangeWaitsForAPlanHeldAgainstTheQuota) {
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        account.Db().ExecuteScript("delete from QV_Informations; delete from QV_Information; delete from qv_MaterialAppVouch;");
        Store({1, "Q001", c.verified, {{1, "0101", "01", "100"}}});
        std::function<void()> action = Open(c);
        std::future<void> change;
        {
            HeldKeys plan = PlanHeldAgainst("0101");
            change = Aside(action);
            EXPECT_TRUE(testsupport::StillWaiting(change, plan));
        }
        change.get();
        EXPECT_EQ(Verifier(), c.verifier);
        station.portal->CloseAll();
    }
}

TEST_F(QuotaChangesAtOnceTest, QuotasOfOtherDepartmentsChangeWithoutWaiting) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account has one writer";
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        account.Db().ExecuteScript("delete from QV_Informations; delete from QV_Information; delete from qv_MaterialAppVouch;");
        Store({1, "Q001", c.verified, {{1, "0101", "01", "100"}}});
        std::function<void()> action = Open(c);
        HeldKeys plan = PlanHeldAgainst("02");
        auto change = Aside(action);
        ASSERT_TRUE(testsupport::EndsSoon(change));
        change.get();
        EXPECT_EQ(Verifier(), c.verifier);
        station.portal->CloseAll();
    }
}

}  // namespace
}  // namespace quotatest
