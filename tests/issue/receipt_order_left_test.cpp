// A receipt brings in no more than its order line has left to receive: the ordered quantity less
// what other receipts brought in. The save that would go beyond is refused naming the line, the
// order and what is left, and writes nothing.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/document_builder.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Order PO00000001 line 1 (key 77) orders 150 of 钢板; receipt 0000000030 brought in 30 of it.
struct ReceiptOrderLeftTest : IssueTest {
    void SetUp() override {
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseOrder)
            .Id(1)
            .Code("PO00000001")
            .Date("2026-12-05")
            .Line(testsupport::DocumentLine(77).Item("0101002").Quantity("150"))
            .Insert();
        testsupport::DocumentBuilder(Db(), testsupport::kStockRecord)
            .Id(30)
            .Code("0000000030")
            .Set("cvouchtype", "01")
            .Set("cwhcode", "01")
            .Line(testsupport::DocumentLine(301).Item("0101002").Quantity("30").Set("iposid", 77LL))
            .Insert();
    }
    // A new receipt in warehouse 01 with lines of (quantity, order line).
    std::shared_ptr<suite::HostVoucherWindow> Receipt(const std::vector<std::pair<std::string, std::string>>& lines) {
        auto w = Window(Kind::PurchaseReceipt);
        std::vector<HostLine> hostLines;
        for (const auto& l : lines) hostLines.push_back({"0101002", l.first, "", ""});
        NewDocument(*w, hostLines);
        for (size_t i = 0; i < lines.size(); ++i)
            w->ctlVoucher.SetBodyText(static_cast<int>(i) + 1, "iposid", lines[i].second);
        return w;
    }
};

TEST_F(ReceiptOrderLeftTest, AReceiptBeyondWhatItsOrderLineHasLeftIsRefusedNamingTheLineAndWhatIsLeft) {
    const char* const kRefused = ", 不能保存: 入库量不能超过订单未入库量!";
    struct Case {
        std::vector<std::pair<std::string, std::string>> lines;
        std::string refusal;  // empty: saved
    } cases[] = {
        {{{"130", "77"}}, std::string("第1行 存货[0101002] 采购订单行[1] 入库量130 > 采购订单PO00000001未入库量120") + kRefused},
        {{{"100", "77"}, {"30", "77"}},
         std::string("第2行 存货[0101002] 采购订单行[1] 入库量30 > 采购订单PO00000001未入库量20") + kRefused},
        {{{"5", "99"}}, "第1行 存货[0101002] 采购订单行[99]不存在, 不能保存: 请重新参照采购订单行!"},
        {{{"120", "77"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        auto w = Receipt(c.lines);
        const std::string before = testsupport::TableSnapshot(Db());
        const bool saved = SaveExpecting(*w, c.refusal);
        if (!saved) {
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
            EXPECT_NE(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
        }
    }
    // Received in full now: even 1 more is beyond.
    auto w = Receipt({{"1", "77"}});
    SaveExpecting(*w, std::string("第1行 存货[0101002] 采购订单行[1] 入库量1 > 采购订单PO00000001未入库量0") + kRefused);
}

// A receipt changed after its save counts what it holds now, not what it held before.
TEST_F(ReceiptOrderLeftTest, AChangedReceiptIsHeldToWhatIsLeftBesideItsOwnStoredLines) {
    auto w = Receipt({{"100", "77"}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Modify());
    w->Act(suite::FormAction::Parse("cell 1 数量 120"));
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Modify());
    w->Act(suite::FormAction::Parse("cell 1 数量 121"));
    SaveExpecting(*w, "第1行 存货[0101002] 采购订单行[1] 入库量121 > 采购订单PO00000001未入库量120, 不能保存: "
                      "入库量不能超过订单未入库量!");
    EXPECT_EQ(Value("select count(*) from rdrecords where id = ? and iquantity = 120", {std::stoll(w->DocumentId())}),
              "1");
}

}  // namespace
}  // namespace issuetest
