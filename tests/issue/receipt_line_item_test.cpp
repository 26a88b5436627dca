// A receipt line given an order line takes that line's item with every figure of it (unit, second
// unit, rate, pieces) and keeps none of the item it replaced; an item typed again over a line
// that carries an order line of another item drops the order line with a notice, and a line that
// reaches the save holding one is refused, so its quantity never counts on another item's line.
// The order shows each of its lines by the number a receipt line types for it.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/document_builder.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Order PO00000001: line 1 (key 20) 200 kg of 钢板 (no second unit), line 2 (key 21) 1,250 bolts
// at 100 to the box.
struct ReceiptLineItemTest : IssueTest {
    void SetUp() override {
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseOrder)
            .Id(2)
            .Code("PO00000001")
            .Date("2027-01-04")
            .Line(testsupport::DocumentLine(20).Item("0101002").Quantity("200"))
            .Line(testsupport::DocumentLine(21).Item("0201001").Quantity("1250"))
            .Insert();
    }
    std::shared_ptr<suite::HostVoucherWindow> Receipt() {
        auto w = Window(Kind::PurchaseReceipt);
        NewDocument(*w, {});
        Act(*w, "head 订单号 PO00000001");
        return w;
    }
    static void Act(suite::HostVoucherWindow& w, const std::string& command) {
        w.Act(suite::FormAction::Parse(command));
    }
    std::string Cells(suite::HostVoucherWindow& w, int row) {
        std::string out;
        for (const char* key : {"cinvcode", "cinvm_unit", "cinva_unit", "iinvexchrate", "iquantity", "inum"})
            out += (out.empty() ? "" : "|") + w.ctlVoucher.bodyText(row, key);
        return out;
    }
};

// Each item typed first, then each order line: the line ends with the order line's item and its
// figures whatever it held before.
TEST_F(ReceiptLineItemTest, AnOrderLineBringsEveryFigureOfItsItemAndNoneOfTheOneBefore) {
    struct Case {
        const char* typedItem;
        const char* typedQuantity;
        const char* orderLine;
        const char* cells;   // item|unit|second unit|rate|quantity|pieces
        const char* stored;  // as saved: cinvcode|cassunit|iinvexchrate|iquantity|inum
    } cases[] = {
        {"0201001", "10", "1", "0101002|公斤|||200|", "0101002|-|-|200|-"},
        {"0101002", "1,250.50", "2", "0201001|个|盒|100|1250|12.5", "0201001|0202|100|1250|12.5"},
        {"0201001", "10", "2", "0201001|个|盒|100|1250|12.5", "0201001|0202|100|1250|12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typedItem) + " then order line " + c.orderLine);
        auto w = Receipt();
        Act(*w, std::string("cell 1 存货编码 ") + c.typedItem);
        Act(*w, std::string("cell 1 数量 ") + c.typedQuantity);
        Act(*w, std::string("cell 1 采购订单行 ") + c.orderLine);
        EXPECT_EQ(Cells(*w, 1), c.cells);
        ASSERT_TRUE(SaveExpecting(*w));
        suite::Recordset rs = Db().Query(
            "select cinvcode, cassunit, iinvexchrate, iquantity, inum from rdrecords where id = ?",
            {std::stoll(w->DocumentId())});
        std::string stored;
        for (int i = 0; i < rs.FieldCount(); ++i)
            stored += (i ? "|" : "") + (rs.Field(i).IsNull() ? std::string("-") : rs.Field(i).Text());
        EXPECT_EQ(stored, c.stored);
        ASSERT_TRUE(DeleteConfirmed(*w));
    }
}

// Typed again over the order line: another item drops it with a notice naming the order line's
// item; the same item keeps it. A line set some other way is refused at the save, writing nothing.
TEST_F(ReceiptLineItemTest, AnItemOtherThanTheOrderLinesIsNeverReceivedAgainstIt) {
    auto w = Receipt();
    Act(*w, "cell 1 采购订单行 1");
    Act(*w, "cell 1 存货编码 钢板");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iposid"), "20");
    ui().ExpectNotice("采购订单[PO00000001]第1行是 0101002 钢板, 不是 0201001: 已清空本行的采购订单行, 请重新参照!");
    Act(*w, "cell 1 存货编码 0201001");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iposid"), "");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0201001");

    w->ctlVoucher.SetBodyText(1, "iposid", "20");
    const std::string before = testsupport::TableSnapshot(Db());
    EXPECT_FALSE(SaveExpecting(*w, "第1行 存货[0201001] 采购订单[PO00000001]第1行是 0101002 钢板, 不是 0201001,"
                                   " 不能保存: 请重新参照采购订单行!"));
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    Act(*w, "cell 1 采购订单行 2");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Value("select iquantity from rdrecords where iposid = 21"), "1250");
    EXPECT_EQ(Value("select count(*) from rdrecords where iposid = 20"), "0");
}

// The order's window shows each line's 订单行 as the number a receipt line types, not its key.
TEST_F(ReceiptLineItemTest, TheOrderShowsItsLinesByTheNumberAReceiptTypes) {
    auto w = Window(Kind::PurchaseOrder);
    ASSERT_TRUE(w->Open(2));
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "autoid"), "20");
    EXPECT_EQ(w->ctlVoucher.ShownBodyText(1, "autoid"), "1");
    EXPECT_EQ(w->ctlVoucher.ShownBodyText(2, "autoid"), "2");
    auto receipt = Receipt();
    Act(*receipt, "cell 1 采购订单行 " + w->ctlVoucher.ShownBodyText(2, "autoid"));
    EXPECT_EQ(receipt->ctlVoucher.bodyText(1, "iposid"), "21");
}

}  // namespace
}  // namespace issuetest
