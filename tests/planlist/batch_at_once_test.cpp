// The plan list's batch commands while another station changes plans: each plan of a batch is
// changed in a transaction of its own that, on a server account, locks only that plan.
#include <future>

#include "plan/store/plan_locks.h"
#include "planlist/frm_msg.h"
#include "planlist/planlist_fixture.h"
#include "support/held_keys.h"

namespace planlisttest {
namespace {

using testsupport::HeldKeys;

class BatchAtOnceTest : public PlanListTest {
protected:
    // Runs the batch verify in a thread of its own and gives the text of its message window.
    std::future<std::string> VerifyMarked(planlist::FrmVouchList& w) {
        return std::async(std::launch::async, [this, &w] {
            std::string text;
            ui.ExpectModal("处理信息", [&](suite::ModalWindow& m) {
                text = dynamic_cast<planlist::FrmMsg&>(m).txtMsg.Text;
                EXPECT_TRUE(m.ModalAction("press ok"));
            });
            Do(w, "press pcheck");
            return text;
        });
    }
    std::string Verifier(long long id) { return Value("select chandler from qv_MaterialAppVouch where id=?", {id}); }
};

TEST_F(BatchAtOnceTest, APlanAnotherStationVerifiesMeanwhileIsNamedAndKeepsItsVerifier) {
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", false, false, {{21, "0101001"}}});
    auto& w = OpenList();
    MarkLines(w, {"11", "21"});
    HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(1)},
                   {{"update qv_MaterialAppVouch set chandler='另一站点', dveridate='2026-12-03' where id=1", {}}});
    auto batch = VerifyMarked(w);
    EXPECT_TRUE(testsupport::StillWaiting(batch, other));
    other.Release();
    EXPECT_EQ(batch.get(), "已审核 1 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P001]单据已审核,不能重复审核!\r\n");
    EXPECT_EQ(Verifier(1), "另一站点");
    EXPECT_EQ(Verifier(2), "演示用户");
}

TEST_F(BatchAtOnceTest, PlansNoOtherStationHoldsAreVerifiedWithoutWaiting) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account has one writer";
    Store({1, "P001", "0101", false, false, {{11, "0101001"}}});
    Store({2, "P002", "0101", false, false, {{21, "0101001"}}});
    auto& w = OpenList();
    MarkLines(w, {"21"});
    HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(1)},
                   {{"update qv_MaterialAppVouch set cmemo='x' where id=1", {}}});
    auto batch = VerifyMarked(w);
    ASSERT_TRUE(testsupport::EndsSoon(batch));
    EXPECT_EQ(batch.get(), "已审核 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!\r\n");
    EXPECT_EQ(Verifier(2), "演示用户");
}

}  // namespace
}  // namespace planlisttest
