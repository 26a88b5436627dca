// The plan list's batch commands against every state a plan can come to after the list was read:
// the plan is changed, or the message window names it with the reason and no stored row changes.
#include "planlist/planlist_fixture.h"

#include "planlist/frm_msg.h"
#include "support/plan_states.h"
#include "support/table_snapshot.h"

namespace planlisttest {
namespace {

constexpr const char* kOk = "+";

std::string Verify(const std::string& why) { return "已审核 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P001]" + why + "\r\n"; }
std::string Unverify(const std::string& why) { return "已弃审 0 张, 拒绝 1 张, 中断 0 张\r\n\r\n单据[P001]" + why + "\r\n"; }
std::string Restore(const std::string& why) { return "已恢复 0 行, 拒绝 1 行, 中断 0 行\r\n单据号P001中存货[圆钢]" + why; }

struct BatchPath {
    const char* command;
    bool balancedLine;  // the line as the list read it: marked as needing no purchase
    std::string done;   // the message window's text when the plan was changed
    std::vector<std::string> expected;  // per state: kOk or the message window's text
};

void PrintTo(const BatchPath& path, std::ostream* os) { *os << path.command; }

const std::string kUnapproved = Verify("未批复单据不能审核!"), kInFlow = Verify("流程在审批中,不能直接审核!"),
                  kVerified = Verify("已审核或已关闭,不能审核!"), kUnverified = Unverify("未审核或已关闭,不能弃审!"),
                  kUsed = Unverify("已有行关闭记录或已被下游业务使用,不能弃审!"),
                  kFollowed = Restore("记录已进行后继处理,不能恢复!");

const BatchPath kBatchPaths[] = {
    {"pcheck", false, "已审核 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量审核完成!\r\n",
     {kUnapproved, kUnapproved, kOk, kInFlow, kInFlow, kOk, kVerified, kVerified, kVerified, kVerified, kVerified,
      kVerified}},
    {"puncheck", false, "已弃审 1 张, 拒绝 0 张, 中断 0 张\r\n选择记录已批量弃审完成!\r\n",
     {kUnverified, kUnverified, kUnverified, kUnverified, kUnverified, kUnverified, kOk, kOk, kUsed, kUsed,
      Unverify("已进行领料出库,无法取消审核!"), kUnverified}},
    {"return", true, "已恢复 1 行, 拒绝 0 行, 中断 0 行\r\n恢复完成,选择记录中已没有符合恢复条件的记录!",
     {kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk, kOk, kFollowed, kFollowed, Restore("单据已关闭,不能恢复!")}},
};

struct BatchPathsTest : PlanListTest, ::testing::WithParamInterface<BatchPath> {
    std::string Run(planlist::FrmVouchList& w, const std::string& command) {
        std::string text;
        if (command == "puncheck")
            ui.ExpectMessage(std::string("已关闭或已汇总平衡的单据不能弃审,系统将自动校验!") + "\n\r" + "继续处理吗?",
                             suite::MsgAnswer::Yes, "提示");
        ui.ExpectModal("处理信息", [&](suite::ModalWindow& m) {
            text = dynamic_cast<planlist::FrmMsg&>(m).txtMsg.Text;
            EXPECT_TRUE(m.ModalAction("press ok"));
        });
        Do(w, "press " + command);
        return text;
    }
};

TEST_P(BatchPathsTest, ChangesThePlanOrNamesItsStateAndChangesNothing) {
    const BatchPath& path = GetParam();
    ASSERT_EQ(path.expected.size(), testsupport::kPlanStateCount);
    auto& w = OpenList();
    for (size_t i = 0; i < testsupport::kPlanStateCount; ++i) {
        SCOPED_TRACE(std::string(path.command) + " of a plan " + testsupport::kPlanStates[i].name);
        account.Db().Execute("delete from qv_MaterialAppVouchs");
        account.Db().Execute("delete from qv_MaterialAppVouch");
        Line line{11, "0101001"};
        if (path.balancedLine) line.cpcode = "bsuscess";
        Store({1, "P001", "0101", path.balancedLine, false, {line}});
        Do(w, "press refresh");
        int row = 0;
        for (int r = 1; r < w.VL1.RowCount(); ++r)
            if (w.VL1.CellText(r, w.VL1.ColIndex("autoid")) == "11") row = r;
        ASSERT_GT(row, 0);
        w.VL1.UserMark(row, true);
        // Another station brought the plan into the state after this list was read.
        testsupport::ArrangePlanState(account.Db(), 1, 11, testsupport::kPlanStates[i]);
        const std::string before = testsupport::TableSnapshot(account.Db());
        const std::string& expected = path.expected[i];
        EXPECT_EQ(Run(w, path.command), expected == kOk ? path.done : expected);
        if (expected == kOk)
            EXPECT_NE(testsupport::TableSnapshot(account.Db()), before);
        else
            EXPECT_EQ(testsupport::TableSnapshot(account.Db()), before);
        EXPECT_FALSE(state().Conn().InTransaction());
        ui.VerifyDone();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, BatchPathsTest, ::testing::ValuesIn(kBatchPaths),
                         [](const auto& info) { return std::string(info.param.command); });

}  // namespace
}  // namespace planlisttest
