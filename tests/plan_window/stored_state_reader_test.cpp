// A plan's stored state is read whole by the one rule of numbers: a state that is no whole number
// ("1x") is refused naming it before anything is asked or changed, by the delete as by the
// toolbar, never read as a plan never submitted.
#include "plan_window/plan_window_fixture.h"

#include "plan/store/plan_state.h"
#include "suite/base/error.h"

namespace plantest {
namespace {

StoredPlan Saved() { return {1, "0000000001", "0101", true, false, false, {{11, "0201004", "40", "40"}}}; }

TEST_F(PlanWindowTest, AShownStateThatIsNoNumberIsRefusedBeforeTheDeleteAsks) {
    Store(Saved());
    const struct {
        const char* column;
        const char* named;
    } cases[] = {{"iverifystate", "单据状态"}, {"iswfcontrolled", "审批流控制"}, {"ireturncount", "退回次数"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        plan::FrmVouch& w = OpenPlan(1);
        w.ctlVoucher1.SetHeaderText(c.column, "1x");
        // No question is asked: the scripted person fails the test on one.
        ui.ExpectNotice(std::string("单据读取数据错误!\r\n") + c.named + "[1x]不是数字");
        w.HXToolbar1_OnCommand(0, "del", "");
        EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs where id = 1"), "1");
        EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch where id = 1"), "1");
    }
}

// Read from the account, the same texts: "" is 0, " 2 " is read whole, "1x" and "1.5" are refused
// naming the value. A server's integer columns hold no text, so only the
// numbers are stored there.
TEST_F(PlanWindowTest, StoredStatesAreReadByTheRuleOfNumbers) {
    const bool server = account.Db().GetDialect() == suite::Dialect::Server;
    Store(Saved());
    const struct {
        const char* stored;
        std::optional<plan::FlowState> flow;  // nullopt: refused
    } cases[] = {{"1", plan::FlowState::Submitted},  {"2", plan::FlowState::Approved},
                 {"-1", plan::FlowState::Disapproved}, {"0", plan::FlowState::NotSubmitted},
                 {"1x", std::nullopt},                {"1.5", std::nullopt},
                 {" 2 ", plan::FlowState::Approved},   {"", plan::FlowState::NotSubmitted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<suite::Decimal> number = suite::Decimal::Parse(c.stored);
        if (server && !(number && number->Round(0) == *number && std::string(c.stored).find(' ') == std::string::npos))
            continue;
        const suite::Param stored = server ? suite::Param(number->Truncate()) : suite::Param(std::string(c.stored));
        account.Db().Execute("update qv_MaterialAppVouch set iverifystate = ? where id = 1", {stored});
        if (!c.flow) {
            try {
                plan::ReadPlanState(account.Db(), 1LL);
                ADD_FAILURE() << "read as a state";
            } catch (const suite::Error& e) {
                EXPECT_EQ(std::string(e.what()), std::string("单据状态[") + c.stored + "]不是" +
                                                     (std::string(c.stored) == "1.5" ? "整数" : "数字"));
            }
            continue;
        }
        const std::optional<plan::PlanState> state = plan::ReadPlanState(account.Db(), 1LL);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->flow, *c.flow);
    }
}

}  // namespace
}  // namespace plantest
