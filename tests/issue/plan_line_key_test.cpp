// A stock line's plan line is one line however it is typed: a typed "0121" is stored as 121, as
// the tracking and the other documents' checks compare it, and the lines of one plan line write
// back their sum whichever way each spells it.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

const char* const kSpellings[] = {"0121", "+121", " 121", "121.0"};

struct PlanLineKeyTest : IssueTest {
    void SetUp() override { StorePlan({12, "P12"}, {{121, "0101001", "1250.5"}}); }
    std::string Requested() { return LineValue(121, "fkoutquantity"); }
};

TEST_F(PlanLineKeyTest, ATypedPlanLineIsStoredAsItsNumber) {
    for (const char* typed : kSpellings) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        auto w = Window(Kind::MaterialRequisition);
        NewDocument(*w, {{"0101001", "400.25", "P12", ""}});
        ASSERT_TRUE(w->ctlVoucher.UserEditCell(1, "cdefine30", typed));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "121");
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(Value("select cdefine30 from MaterialAppVouchs where id = ?", {std::stoll(w->DocumentId())}), "121");
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "1", "P12", "121"}});
    ui().ExpectNotice("Tavrel单行[第一行]不是行号!");
    EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cdefine30", "第一行"));
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "121");
}

// Lines that reach the save without being typed are added up by the plan line's number when a
// saved document is written back again.
TEST_F(PlanLineKeyTest, TheLinesOfOnePlanLineWriteBackTheirSumHoweverEachSpellsIt) {
    for (const char* spelled : kSpellings) {
        SCOPED_TRACE(std::string("spelled \"") + spelled + "\"");
        auto w = Window(Kind::MaterialRequisition);
        NewDocument(*w, {{"0101001", "400.25", "P12", "121"}, {"0101001", "600", "P12", spelled}});
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(Requested(), "1000.25");
        ASSERT_TRUE(w->Modify());
        w->ctlVoucher.SetBodyText(1, "iquantity", "500");
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(Requested(), "1100");
        ASSERT_TRUE(DeleteConfirmed(*w));
        EXPECT_EQ(Requested(), "0");
    }
}

}  // namespace
}  // namespace issuetest
