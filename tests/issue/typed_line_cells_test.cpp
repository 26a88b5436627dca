// What a typed item or quantity keeps in step reads only the cells the document's lines have: a
// stored purchase requisition's lines carry no rate, and typing into them shows no error of an
// unknown item. Where the line has its rate, the pieces follow the quantity in the document's
// own columns (a purchase requisition's fquantity and fnum).
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "suite/base/decimal.h"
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

// Three items are named 螺纹钢: typed on a stock line, the name is refused listing them; a name
// of one item is taken as its code, on every kind of stock line.
TEST_F(IssueTest, ANameSeveralItemsShareIsNeverTakenForOneOfThemOnAStockLine) {
    for (const char* item : {"01-0203-0012 Φ12 螺纹钢", "01-0203-0014 Φ14 螺纹钢", "01-0203-0016 Φ16 螺纹钢"}) {
        const std::string text = item;
        const size_t a = text.find(' '), b = text.rfind(' ');
        Db().Execute("insert into inventory (cinvcode, cinvname, cinvstd, ccomunitcode)"
                     " select ?, ?, ?, ccomunitcode from inventory where cinvcode = '0101002'",
                     {text.substr(0, a), text.substr(b + 1), text.substr(a + 1, b - a - 1)});
    }
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseReceipt}) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Window(kind);
        NewDocument(*w, {});
        ui().ExpectNotice("存货名称[螺纹钢]有3个存货: 01-0203-0012 Φ12, 01-0203-0014 Φ14, 01-0203-0016 Φ16;"
                          " 请填写存货编码, 或参照选择!");
        EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cinvcode", "螺纹钢"));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "");
        ASSERT_TRUE(w->ctlVoucher.UserEditCell(1, "cinvcode", "六角螺栓"));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0201001");
        ASSERT_TRUE(w->ctlVoucher.UserEditCell(1, "cinvcode", "01-0203-0016"));
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvstd"), "Φ16");
    }
}

// The forms a person types a number in, crossed with what a stock line derives from it: the cell
// holds the plain value before the line's rule reads it, so the pieces (六角螺栓 0201001, 100 to
// the box) are those of the plain number whichever form was typed.
TEST_F(IssueTest, PiecesFollowEveryFormOfATypedQuantity) {
    struct Form {
        const char* cell;  // typed
        std::vector<const char*> typed;
        const char* quantity;
        const char* pieces;
    } forms[] = {
        {"数量", {"2000", "2,000", " 2,000 ", "+2,000"}, "2000", "20"},
        {"数量", {"1250.50", "1,250.50", "+1,250.5"}, "1250.50", "12.505"},
        {"件数", {"1250.5", "1,250.50", "+1,250.5"}, "125050", "1250.5"},
    };
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseRequisition}) {
        const bool requisition = kind == Kind::PurchaseRequisition;
        for (const Form& f : forms)
            for (const char* typed : f.typed) {
                SCOPED_TRACE(std::string(suite::InfoOf(kind).caption) + " " + f.cell + " '" + typed + "'");
                auto w = Window(kind);
                w->Act(suite::FormAction::Parse("press tlbAdd"));
                w->Act(suite::FormAction::Parse("cell 1 存货编码 0201001"));
                const std::string key = std::string(f.cell) == "数量" ? (requisition ? "fquantity" : "iquantity")
                                                                     : (requisition ? "fnum" : "inum");
                ASSERT_TRUE(w->ctlVoucher.UserEditCell(1, key, typed));
                const suite::VoucherControl& c = w->ctlVoucher;
                EXPECT_EQ(suite::Decimal::FromText(c.bodyText(1, requisition ? "fquantity" : "iquantity")),
                          suite::Decimal::FromText(f.quantity));
                EXPECT_EQ(suite::Decimal::FromText(c.bodyText(1, requisition ? "fnum" : "inum")),
                          suite::Decimal::FromText(f.pieces));
                EXPECT_TRUE(ui().Messages().empty());
            }
    }
}

}  // namespace
}  // namespace issuetest
