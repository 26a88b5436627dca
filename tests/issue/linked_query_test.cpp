/*
 * Checks the command that opens the plans behind a requisition. The fixture stores plans P12 and
 * P13 and requisitions whose lines are tied to theirs; Run hands an open window to the plugin with
 * a variant, `sqd` for a material requisition or `qgd` for a purchase one. The tests then compare
 * the commands collected in `business`, which add up within a test unless cleared.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "issue/cls_yl.h"
#include "issue/issue_fixture.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// The full command expected for one plan. `id` is the plan's numeric key, not its code: P13 is
// opened as "13", placed after a tab at the end.
std::string OpenPlan(const std::string& id) {
    return "ID:KY15&&&Name:Tavrel单&&&SubSysID:WT&&&AuthID:ST093300&&&CmdLine:\t" + id;
}

struct LinkedQueryTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "P12"}, {{121, "0101001", "10"}});
        StorePlan({13, "P13"}, {{131, "0101001", "5"}, {132, "0101002", "5"}});
        // Requisition line 621 was made from plan lines of both plans.
        Db().Execute("update qv_MaterialAppVouchs set cpautoid = 621 where autoid = 131");
        Db().Execute("update qv_MaterialAppVouchs set cpcode = 'PR0002', cpautoid = 632 where autoid = 132");
        for (auto [id, line, inv, quantity] : {std::tuple{1, 621, "0101001", "15"}, {2, 632, "0101002", "5"}})
            testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
                .Id(id)
                .Set("iVTid", 7LL)
                .Code("PR000" + std::to_string(id))
                .Date("2026-12-05")
                .Line(testsupport::DocumentLine(line).Item(inv).Quantity(quantity))
                .Insert();
        StoreRequisition(1, {{11, {"0101001", "4", "P13", "131"}}});
        // Cleared so that the first test can tell that running the command sets it again.
        state().session.business = nullptr;
    }
    void Run(suite::HostVoucherWindow& w, const std::string& variant) {
        issue::ClsYL plugin(state().session);
        plugin.RunCommand(login, w, w.ctlVoucher, "tlbsqd", variant, "");
    }
};

TEST_F(LinkedQueryTest, AMadeRequisitionOpensThePlanOfItsCurrentLine) {
    auto w = Window(Kind::MaterialRequisition);
    ASSERT_TRUE(w->Open(1));
    Run(*w, "sqd");
    EXPECT_EQ(business->commands, std::vector<std::string>{OpenPlan("13")});
    EXPECT_EQ(state().session.business, business);

    // The variant is compared exactly; a document not saved yet opens nothing.
    Run(*w, "SQD");
    Run(*w, "");
    w->AddNew();
    Run(*w, "sqd");
    // Still the one command from the first Run: the later three added none.
    EXPECT_EQ(business->commands.size(), 1u);
}

TEST_F(LinkedQueryTest, AFailingStepIsReportedToThePerson) {
    StoreRequisition(5, {});  // a saved document without lines: there is no current line to read
    auto w = Window(Kind::MaterialRequisition);
    ASSERT_TRUE(w->Open(5));
    ui().ExpectNotice("单据没有选中的行: 请先选择一行", "系统提示");
    Run(*w, "sqd");
    EXPECT_TRUE(business->commands.empty());
}

TEST_F(LinkedQueryTest, TheHostsCustomButtonRunsIt) {
    // The row carries the button key and variant that Run otherwise passes by hand, so the press
    // has to reach the plugin through the host.
    Db().Execute("insert into " + Db().Parts().MetaSchema() +
                 ".AA_CustomerButton (cButtonKey, cVoucherKey, iOrder, cCustomerObjectName, cVariant)"
                 " values ('tlbsqd', '0413', 1, 'Q9Plenmor.ClsYL', 'sqd')");
    auto w = Window(Kind::MaterialRequisition);
    ASSERT_TRUE(w->Open(1));
    ASSERT_TRUE(w->PressCustomButton("tlbsqd"));
    EXPECT_EQ(business->commands, std::vector<std::string>{OpenPlan("13")});
}

TEST_F(LinkedQueryTest, AGeneratedRequisitionAsksBeforeOpeningSeveralPlans) {
    auto w = Window(Kind::PurchaseRequisition);
    ASSERT_TRUE(w->Open(1));
    ui().ExpectMessage("有多张Tavrel单,全部打开吗?", suite::MsgAnswer::No, "提示");
    Run(*w, "qgd");
    EXPECT_TRUE(business->commands.empty());
    ui().ExpectMessage("有多张Tavrel单,全部打开吗?", suite::MsgAnswer::Yes, "提示");
    Run(*w, "qgd");
    EXPECT_EQ(business->commands, (std::vector<std::string>{OpenPlan("12"), OpenPlan("13")}));

    // One plan behind the line opens at once; so do plan lines that carry only the code.
    business->commands.clear();
    ASSERT_TRUE(w->Open(2));
    Run(*w, "qgd");
    EXPECT_EQ(business->commands, std::vector<std::string>{OpenPlan("13")});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'PR0002', cpautoid = NULL where autoid = 121");
    ui().ExpectMessage("有多张Tavrel单,全部打开吗?", suite::MsgAnswer::Yes, "提示");
    Run(*w, "qgd");
    // One command from the single plan plus two from the question answered Yes.
    EXPECT_EQ(business->commands.size(), 3u);
}

}  // namespace
}  // namespace issuetest
