// The generation against every state a plan can come to after the balance was loaded: the
// requisition is made, or the run is refused naming the first plan row that stops it and the
// plan's state, and no stored row changes.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"
#include "support/plan_states.h"
#include "support/table_snapshot.h"

namespace balancetest {
namespace {

constexpr const char* kOk = "+";
constexpr const char* kUnverified = "第1行,单据号[P001],存货[0202002_安全帽],单据未审核,不能平衡生单!";
constexpr const char* kChanged = "第1行,单据号[P001],存货[0202002_安全帽]不存在或已被他人修改!";
constexpr const char* kClosed = "第1行,单据号[P001],存货[0202002_安全帽],单据已关闭,不能平衡生单!";

// Per state of the shared table: made, or the refusal. A plan that was balanced, requested or
// issued since the load changed its line, which the line's version tells.
const std::vector<const char*> kExpected = {kUnverified, kUnverified, kUnverified, kUnverified, kUnverified,
                                            kUnverified, kOk,        kOk,        kChanged,    kChanged,
                                            kChanged,    kClosed};

struct GenerationPathsTest : BalanceTest, ::testing::WithParamInterface<const char*> {};

TEST_P(GenerationPathsTest, MakesTheRequisitionOrRefusesNamingThePlanRowAndItsState) {
    SetOption("7205", GetParam());
    const bool bySubtotal = std::string(GetParam()) == "1";
    ASSERT_EQ(kExpected.size(), testsupport::kPlanStateCount);
    for (size_t i = 0; i < testsupport::kPlanStateCount; ++i) {
        SCOPED_TRACE(testsupport::kPlanStates[i].name);
        Db().ExecuteScript("delete from pu_appvouchs; delete from pu_appvouch; delete from qv_makepuVouch;"
                           " delete from VoucherHistory where CardNumber = '27';"
                           " delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch;");
        // 安全帽 twice on one plan, bought in full: rows 1 and 2 (the subtotal on row 3).
        Store({1, "P001", {{11, "0202002", "3"}, {12, "0202002", "5", "2026-12-22"}}, "0101", "03"});
        Load();
        if (bySubtotal)
            MarkSubtotal("0202002");
        else
            for (long long autoid : {11, 12}) MarkRow(autoid);
        testsupport::ArrangePlanState(Db(), 1, 11, testsupport::kPlanStates[i]);
        const std::string expected = kExpected[i];
        const std::string before = testsupport::TableSnapshot(Db());
        if (expected == kOk)
            ExpectDone("0000000001");
        else
            ui().ExpectMessage(expected, suite::MsgAnswer::Ok, "");
        Generate();
        ui().VerifyDone();
        EXPECT_FALSE(state().Conn().InTransaction());
        if (expected == kOk)
            EXPECT_EQ(Column("select autoid, cpcode from qv_MaterialAppVouchs order by autoid"),
                      "11 0000000001|12 0000000001");
        else
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, GenerationPathsTest, ::testing::Values("0", "1"),
                         [](const auto& info) { return std::string(info.param) == "1" ? "BySubtotal" : "ByRow"; });

}  // namespace
}  // namespace balancetest
