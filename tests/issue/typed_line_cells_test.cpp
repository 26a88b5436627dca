// What a typed item or quantity keeps in step reads only the cells the document's lines have: a
// stored purchase requisition's lines carry no rate, and typing into them shows no error of an
// unknown item. Where the line has its rate, the pieces follow the quantity in the document's
// own columns (a purchase requisition's fquantity and fnum).
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

TEST_F(IssueTest, TypingIntoAStoredPurchaseRequisitionReadsOnlyTheCellsItsLinesHave) {
    testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
        .Id(3)
        .Set("iVTid", 7LL)
        .Code("0000000003")
        .Date("2026-12-05")
        .Line(testsupport::DocumentLine(631).Item("0101002").Quantity("200"))
        .Insert();
    auto w = Window(Kind::PurchaseRequisition);
    ASSERT_TRUE(w->Open(3));
    ASSERT_TRUE(w->Modify());
    auto act = [&](const std::string& command) { w->Act(suite::FormAction::Parse(command)); };
    act("cell 1 存货编码 0201001");
    act("cell 1 数量 250");
    act("cell 1 件数 3");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0201001");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvname"), "六角螺栓");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "fquantity"), "250");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "fnum"), "3");  // no rate on the line: nothing recomputed
    EXPECT_TRUE(ui().Messages().empty());
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Value("select count(*) from pu_appvouchs where AutoID = 631 and cInvCode = '0201001' and fQuantity = 250"),
              "1");
}

TEST_F(IssueTest, ANewPurchaseRequisitionKeepsItsPiecesInStepByTheItemsRate) {
    auto w = Window(Kind::PurchaseRequisition);
    auto act = [&](const std::string& command) { w->Act(suite::FormAction::Parse(command)); };
    act("press tlbAdd");
    act("cell 1 存货编码 0201001");  // 100 to the box
    act("cell 1 数量 250");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "fnum"), "2.5");
    act("cell 1 件数 3");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "fquantity"), "300");
    EXPECT_TRUE(ui().Messages().empty());
}

}  // namespace
}  // namespace issuetest
