// A stock line's plan line is a line of the stock line's own item: the write-back adds the line's
// quantity to that plan line. A plan line of another item is refused when typed and again at the
// save, naming the item that plan line holds, and nothing is written back; an item typed again
// over a line that carries a plan line of another item drops the link and says so. Each case
// checks the plan line every figure lands on, not only the refusal.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

constexpr const char* kPlan = "0000000006";
// Plan 0000000006: line 1 (key 61) 40 bearings, line 2 (key 62) 12 pairs of gloves. Plan
// 0000000007: line 1 (key 71) gloves, line 2 (key 72) bearings, so a line number carried over
// from the first plan names the other item.
constexpr long long kBearingLine = 61, kGloveLine = 62;
const std::string kGlovesOnBearings = "Tavrel单[0000000006]第1行是 0201004 深沟球轴承, 不是 0202001";
const std::string kDropped = ": 已清空本行的Tavrel单行, 请重新填写它在Tavrel单中的行号!";

struct StockLineItemTest : IssueTest {
    void SetUp() override {
        StorePlan({6, kPlan}, {{kBearingLine, "0201004", "40"}, {kGloveLine, "0202001", "12"}});
        StorePlan({7, "0000000007"}, {{71, "0202001", "30"}, {72, "0201004", "8"}});
    }
    static const char* Column(Kind kind) { return kind == Kind::MaterialOutbound ? "foutquantity" : "fkoutquantity"; }
    // What each line of plan 0000000006 was given by the kind's documents: "bearings/gloves".
    std::string Given(Kind kind) {
        return LineValue(kBearingLine, Column(kind)) + "/" + LineValue(kGloveLine, Column(kind));
    }
    // A new document of five pairs of gloves, typed as a person types it, beside the plan's code.
    std::shared_ptr<suite::HostVoucherWindow> Gloves(Kind kind) {
        auto w = Window(kind);
        w->AddNew();
        Act(*w, "head 部门编码 0101");
        if (kind == Kind::MaterialOutbound) Act(*w, "head 仓库编码 03");
        if (kind == Kind::MaterialRequisition) Act(*w, "cell 1 仓库编码 03");
        Act(*w, "cell 1 存货编码 0202001");
        Act(*w, "cell 1 数量 5");
        Act(*w, std::string("cell 1 Tavrel单号 ") + kPlan);
        return w;
    }
    static void Act(suite::HostVoucherWindow& w, const std::string& command) {
        w.Act(suite::FormAction::Parse(command));
    }
};

const Kind kStockKinds[] = {Kind::MaterialRequisition, Kind::MaterialOutbound};

// The demo case: plans lead to outbound documents (option 7245 on) and to requisitions (off).
TEST_F(StockLineItemTest, APlanLineOfAnotherItemIsRefusedWhenTypedAndTheRightOneTakesTheQuantity) {
    for (const char* plansLeadTo : {"1", "0"}) {
        SetOption("7245", plansLeadTo);
        for (Kind kind : kStockKinds) {
            SCOPED_TRACE(std::string(suite::InfoOf(kind).caption) + ", option 7245 " + plansLeadTo);
            auto w = Gloves(kind);
            for (const char* typed : {"1", "01", " 1"}) {
                ui().ExpectNotice(kGlovesOnBearings + "!");
                EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cdefine30", typed));
                EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
            }
            Act(*w, "cell 1 Tavrel单行 2");
            EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), std::to_string(kGloveLine));
            Act(*w, "press tlbSave");
            ASSERT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
            EXPECT_EQ(Given(kind), "/5");
            // The outbound document takes the gloves out of their store once verified.
            if (kind == Kind::MaterialOutbound) {
                const std::string before = Value("select iquantity from currentstock where cwhcode='03' and cinvcode='0202001'");
                Act(*w, "press tlbVerify");
                EXPECT_EQ(Value("select iquantity from currentstock where cwhcode='03' and cinvcode='0202001'"),
                          (*suite::Decimal::Parse(before) - suite::Decimal(5)).ToString());
                Act(*w, "press tlbUnVerify");
            }
            ASSERT_TRUE(DeleteConfirmed(*w));
            EXPECT_EQ(Given(kind), "/0");
        }
    }
}

// A line that reaches the save holding a plan line of another item (set by a plug-in, carried in
// an older document, its link stored in any spelling) is refused naming the line, the plan line
// and its item; nothing is written anywhere.
TEST_F(StockLineItemTest, TheSaveRefusesAPlanLineOfAnotherItemAndWritesNothing) {
    SetOption("7245", "1");
    for (Kind kind : kStockKinds) {
        for (const char* stored : {"61", "061", " 61"}) {
            SCOPED_TRACE(std::string(suite::InfoOf(kind).caption) + ", stored \"" + stored + "\"");
            auto w = Window(kind);
            NewDocument(*w, {{"0201004", "2", kPlan, "61"}, {"0202001", "1250.50", kPlan, stored}}, "03");
            w->ctlVoucher.SetBodyText(1, "cwhcode", "02");
            w->ctlVoucher.SetBodyText(2, "cwhcode", "03");
            const std::string before = testsupport::TableSnapshot(Db());
            EXPECT_FALSE(SaveExpecting(*w, "第2行 存货[0202001] " + kGlovesOnBearings + ", 不能依据它保存!"));
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
            EXPECT_EQ(w->ctlVoucher.bodyText(2, "iquantity"), "1250.50");  // what was typed stays
            ASSERT_TRUE(w->Cancel());
        }
    }
}

// The item typed again over a line that carries a plan line: the link goes with a notice when the
// plan line holds another item, and stays when it holds the typed one. The save then asks for the
// plan line, and the quantity lands on the line typed next.
TEST_F(StockLineItemTest, AnItemTypedAgainDropsAPlanLineOfAnotherItemWithANotice) {
    for (Kind kind : kStockKinds) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Gloves(kind);
        Act(*w, "cell 1 存货编码 0201004");
        Act(*w, "cell 1 Tavrel单行 1");
        Act(*w, "cell 1 存货编码 深沟球轴承");  // the same item by its name
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), std::to_string(kBearingLine));
        ui().ExpectNotice(kGlovesOnBearings + kDropped);
        Act(*w, "cell 1 存货编码 0202001");
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0202001");
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
        ui().ExpectNotice("第1行 存货[0202001] 没有Tavrel单行: 请填写它在Tavrel单中的行号 (Tavrel单[0000000006]的行号为 1-2)!");
        Act(*w, "press tlbSave");
        EXPECT_EQ(Given(kind), "/");
        Act(*w, "cell 1 Tavrel单行 2");
        Act(*w, "press tlbSave");
        EXPECT_EQ(Given(kind), "/5");
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
}

// The plan's code typed again carries the line's number over; where that number is a line of
// another item in the new plan, the link goes with a notice naming it.
TEST_F(StockLineItemTest, APlanCodeTypedAgainDropsALineNumberThatNamesAnotherItemThere) {
    for (Kind kind : kStockKinds) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Gloves(kind);
        Act(*w, "cell 1 Tavrel单行 2");
        ui().ExpectNotice("Tavrel单[0000000007]第2行是 0201004 深沟球轴承, 不是 0202001" + kDropped);
        Act(*w, "cell 1 Tavrel单号 0000000007");
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
        Act(*w, "cell 1 Tavrel单行 1");
        Act(*w, "press tlbSave");
        EXPECT_EQ(LineValue(71, Column(kind)), "5");
        EXPECT_EQ(LineValue(72, Column(kind)) + "|" + Given(kind), "|/");
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
}

// A document made by the issuing reference carries each plan line with its item; its item typed
// again drops the link as a typed one does, and the save of the other lines writes only theirs.
TEST_F(StockLineItemTest, ALineMadeByTheReferenceDropsItsPlanLineWhenItsItemIsTypedAgain) {
    SetOption("7245", "0");
    auto w = MadeFromPlans(Kind::MaterialRequisition);
    ASSERT_EQ(w->ctlVoucher.BodyRowCount(), 2);
    ASSERT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0201004");
    ui().ExpectNotice(kGlovesOnBearings + kDropped);
    Act(*w, "cell 1 存货编码 0202001");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "");
    Act(*w, "deleteline 1");
    Act(*w, "press tlbSave");
    EXPECT_EQ(Given(Kind::MaterialRequisition), "/12");
}

// An older requisition whose line holds a plan line of another item gives that plan line nothing
// back when deleted: it took nothing from it under this rule.
TEST_F(StockLineItemTest, DeletingAnOlderDocumentTakesNothingFromAPlanLineOfAnotherItem) {
    Db().Execute("update qv_MaterialAppVouchs set fkoutquantity = 3 where autoid = ?", {kBearingLine});
    StoreRequisition(3, {{31, {"0202001", "3", kPlan, std::to_string(kBearingLine)}}});
    auto w = Window(Kind::MaterialRequisition);
    ASSERT_TRUE(w->Open(3));
    ASSERT_TRUE(DeleteConfirmed(*w));
    EXPECT_EQ(Given(Kind::MaterialRequisition), "3/");
}

}  // namespace
}  // namespace issuetest
