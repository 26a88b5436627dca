// A stock line typed against a plan line (the plan's code and the line's number, as a person types
// them) is held to what is left of that plan line exactly as a line made by the issuing reference:
// refused with the same sentence, what was typed kept, nothing written back and no stock moved.
// Lines of one plan line count together, and a plan line issued in full takes nothing more,
// whether the documents that took it are verified yet or not.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "issue/issue_fixture.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Plan 0000000006 line 1 (key 61): 4 pairs of gloves approved. Plan 0000000007 line 1 (key 71):
// 1,250.5 pairs. The gloves lie in store 03.
constexpr long long kFour = 61, kMany = 71;
const char* const kStock = "select iquantity from currentstock where cwhcode='03' and cinvcode='0202001'";

struct TypedPlanLineLimitTest : IssueTest {
    void SetUp() override {
        StorePlan({6, "0000000006"}, {{kFour, "0202001", "4"}});
        StorePlan({7, "0000000007"}, {{kMany, "0202001", "1250.5"}});
        for (const char* cid : {"7211", "7235", "7246", "7247"}) SetOption(cid, "0");
    }
    // Plans lead to outbound documents (option 7245 on) or to requisitions (off).
    void PlansLeadTo(Kind kind) { SetOption("7245", kind == Kind::MaterialOutbound ? "1" : "0"); }
    static const char* Column(Kind kind) { return kind == Kind::MaterialOutbound ? "foutquantity" : "fkoutquantity"; }
    static std::string Refusal(Kind kind, const std::string& asked, const std::string& left) {
        return kind == Kind::MaterialOutbound ? "有超Tavrel出库记录!--存货(0202001)出库量" + asked + ">" + left
                                              : "有超Tavrel申请记录!--存货(0202001)申请量" + asked + ">" + left;
    }
    static void Act(suite::HostVoucherWindow& w, const std::string& command) {
        w.Act(suite::FormAction::Parse(command));
    }
    void Head(suite::HostVoucherWindow& w, Kind kind) {
        Act(w, "head 部门编码 0101");
        if (kind == Kind::MaterialOutbound) Act(w, "head 仓库编码 03");
    }
    // A new document whose lines are gloves typed against plan lines: (plan, line number, quantity).
    std::shared_ptr<suite::HostVoucherWindow> Typed(Kind kind,
                                                    const std::vector<std::array<std::string, 3>>& lines) {
        auto w = Window(kind);
        w->AddNew();
        Head(*w, kind);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string cell = "cell " + std::to_string(i + 1) + " ";
            Act(*w, cell + "存货编码 0202001");
            if (kind == Kind::MaterialRequisition) Act(*w, cell + "仓库编码 03");
            Act(*w, cell + "Tavrel单号 " + lines[i][0]);
            Act(*w, cell + "Tavrel单行 " + lines[i][1]);
            Act(*w, cell + "数量 " + lines[i][2]);
        }
        return w;
    }
    // A new document filled by the issuing reference from the chosen plan (the first listed is 1).
    std::shared_ptr<suite::HostVoucherWindow> FromReference(Kind kind, const std::string& plan) {
        auto w = MadeFromPlans(kind, "mark " + plan);
        EXPECT_EQ(w->ctlVoucher.BodyRowCount(), 1);
        if (kind == Kind::MaterialOutbound) Act(*w, "head 仓库编码 03");
        return w;
    }
};

const Kind kStockKinds[] = {Kind::MaterialRequisition, Kind::MaterialOutbound};

// The issue's case: 10 typed against a line approved 4. Made by the reference or typed, the save
// says the same and leaves the plan line, the stock and the documents as they were; the line's
// remainder (or a figure typed with a group mark) then saves and lands on that plan line.
TEST_F(TypedPlanLineLimitTest, ATypedLineIsHeldToItsPlanLineAsALineMadeByTheReference) {
    for (Kind kind : kStockKinds) {
        PlansLeadTo(kind);
        for (bool typed : {true, false}) {
            SCOPED_TRACE(std::string(suite::InfoOf(kind).caption) + (typed ? ", typed" : ", by the reference"));
            auto w = typed ? Typed(kind, {{"0000000006", "1", "10"}}) : FromReference(kind, "1");
            if (!typed) Act(*w, "cell 1 数量 10");
            ASSERT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), std::to_string(kFour));
            const std::string before = testsupport::TableSnapshot(Db());
            EXPECT_FALSE(SaveExpecting(*w, Refusal(kind, "10", "4")));
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
            EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "10");  // what was typed stays
            Act(*w, "cell 1 数量 4");
            ASSERT_TRUE(SaveExpecting(*w));
            EXPECT_EQ(LineValue(kFour, Column(kind)), "4");
            ASSERT_TRUE(DeleteConfirmed(*w));
        }
    }
    // Typed as people type it: "1,250.75" is more than 1,250.5, "1,250.50" is all of it.
    for (Kind kind : kStockKinds) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        PlansLeadTo(kind);
        auto w = Typed(kind, {{"0000000007", "1", "1,250.75"}});
        EXPECT_FALSE(SaveExpecting(*w, Refusal(kind, "1250.75", "1250.5")));
        EXPECT_EQ(LineValue(kMany, Column(kind)), "");
        Act(*w, "cell 1 数量 1,250.50");
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(LineValue(kMany, Column(kind)), "1250.5");
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
}

// Approved 4, issued 4 by a document made from the plan: a typed line of 1 is refused before and
// after that document is verified, and the plan line and the store keep what the first took.
// Two typed lines of one plan line count together.
TEST_F(TypedPlanLineLimitTest, APlanLineIssuedInFullTakesNoTypedLineMore) {
    const Kind kind = Kind::MaterialOutbound;
    PlansLeadTo(kind);
    const std::string stock = Value(kStock);
    auto first = FromReference(kind, "1");
    ASSERT_EQ(first->ctlVoucher.bodyText(1, "iquantity"), "4");
    ASSERT_TRUE(SaveExpecting(*first));
    for (bool verified : {false, true}) {
        SCOPED_TRACE(verified ? "verified" : "saved");
        if (verified) Act(*first, "press tlbVerify");
        const std::string left = (*suite::Decimal::Parse(stock) - suite::Decimal(verified ? 4 : 0)).ToString();
        EXPECT_EQ(Value(kStock), left);
        auto w = Typed(kind, {{"0000000006", "1", "1"}});
        EXPECT_FALSE(SaveExpecting(*w, Refusal(kind, "1", "0")));
        EXPECT_EQ(LineValue(kFour, "foutquantity"), "4");
        EXPECT_EQ(Value("select count(*) from rdrecords"), "1");
        EXPECT_EQ(Value(kStock), left);
    }
    // Of 1,250.5 approved, two typed lines of 625.25 and 625.5 ask 1,250.75 together.
    auto w = Typed(kind, {{"0000000007", "1", "625.25"}, {"0000000007", "1", "625.5"}});
    EXPECT_FALSE(SaveExpecting(*w, Refusal(kind, "1250.75", "1250.5")));
    EXPECT_EQ(LineValue(kMany, "foutquantity"), "");
    Act(*w, "cell 2 数量 625.25");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(LineValue(kMany, "foutquantity"), "1250.5");
}

// The limit is the plans' downstream document's: with plans leading to requisitions a typed
// outbound line is not held (the write-back still counts it), and a plan allowed to be exceeded
// (option 7211) holds neither kind.
TEST_F(TypedPlanLineLimitTest, OnlyTheDownstreamDocumentIsHeldAndOnlyWhenThePlanMayNotBeExceeded) {
    struct Case {
        const char* what;
        Kind kind;
        const char* plansLeadToOutbound;  // 7245
        const char* overPlan;             // 7211
    };
    const Case cases[] = {
        {"outbound documents while plans lead to requisitions", Kind::MaterialOutbound, "0", "0"},
        {"requisitions while plans lead to outbound documents", Kind::MaterialRequisition, "1", "0"},
        {"outbound documents allowed past the plan", Kind::MaterialOutbound, "1", "1"},
        {"requisitions allowed past the plan", Kind::MaterialRequisition, "0", "TRUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOption("7245", c.plansLeadToOutbound);
        SetOption("7211", c.overPlan);
        auto w = Typed(c.kind, {{"0000000006", "1", "10"}});
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(LineValue(kFour, Column(c.kind)), "10");
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
}

}  // namespace
}  // namespace issuetest
