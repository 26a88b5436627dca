// Orders made from a purchase requisition: each takes only what the requisition's lines have not
// yet had ordered, so a second press, or a second station pressing at once, never orders the same
// quantity again.
#include <gtest/gtest.h>

#include <future>
#include <tuple>

#include "issue/issue_fixture.h"
#include "suite/db/table_lock_key.h"
#include "support/document_builder.h"
#include "support/held_keys.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Requisition 0000000001 asks for 200 of 钢板 (line 621) and 40 of 圆钢 (line 622).
struct PurchaseOrderTest : IssueTest {
    // Requisition `id` of the purchasing module, code "000000000" and the id, with (line, item,
    // quantity) lines; an empty quantity is none.
    void StorePurchaseRequisition(long long id, const std::vector<std::tuple<long long, std::string, std::string>>& lines) {
        testsupport::DocumentBuilder requisition(Db(), testsupport::kPurchaseRequisition);
        requisition.Id(id).Set("iVTid", 7LL).Code("000000000" + std::to_string(id)).Date("2026-12-05");
        for (const auto& [autoid, inv, quantity] : lines)
            requisition.Line(testsupport::DocumentLine(autoid).Item(inv).Quantity(quantity));
        requisition.Insert();
    }
    void SetUp() override {
        StorePurchaseRequisition(1, {{621, "0101002", "200"}, {622, "0101001", "40"}});
        window = Window(Kind::PurchaseRequisition);
        ASSERT_TRUE(window->Open(1));
    }
    // Each order line as "order item quantity requisition-line".
    std::string OrderLines() {
        suite::Recordset rs = Db().Query(
            "select h.cpoid, t.cinvcode, t.iquantity, t.iappids from zpurpotail t"
            " join zpurpoheader h on h.poid = t.poid order by t.id");
        std::string lines;
        for (const auto& row : rs.Rows())
            lines += (lines.empty() ? "" : " | ") + row[0].Text() + " " + row[1].Text() + " " +
                     row[2].DecOrZero().ToString() + " " + std::to_string(row[3].Int());
        return lines;
    }
    bool Offered(const std::string& key) {
        for (const std::string& k : window->PressableButtons())
            if (k == key) return true;
        return false;
    }
    std::shared_ptr<suite::HostVoucherWindow> window;
};

TEST_F(PurchaseOrderTest, ASecondOrderTakesOnlyWhatIsLeftAndNoneWhenNothingIs) {
    EXPECT_TRUE(Offered("tlbOrder"));
    ui().ExpectNotice("采购订单已生成: PO00000001", "提示");
    window->Press("tlbOrder");
    EXPECT_EQ(OrderLines(), "PO00000001 0101002 200 621 | PO00000001 0101001 40 622");

    // Ordered in full: the button is off, and pressed anyway the refusal names the order.
    EXPECT_FALSE(Offered("tlbOrder"));
    const std::string before = testsupport::TableSnapshot(Db());
    ui().ExpectNotice("请购单已全部生成订单: PO00000001", "提示");
    window->Press("tlbOrder");
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);

    // A line asking for more afterwards is ordered for the difference only.
    Db().Execute("update pu_appvouchs set fQuantity = 250 where AutoID = 621");
    ASSERT_TRUE(window->Open(1));
    EXPECT_TRUE(Offered("tlbOrder"));
    ui().ExpectNotice("采购订单已生成: PO00000002", "提示");
    EXPECT_TRUE(window->MakeOrder());
    EXPECT_EQ(OrderLines(),
              "PO00000001 0101002 200 621 | PO00000001 0101001 40 622 | PO00000002 0101002 50 621");
    ui().ExpectNotice("请购单已全部生成订单: PO00000001, PO00000002", "提示");
    EXPECT_FALSE(window->MakeOrder());
}

// A requisition whose lines ask for nothing makes no empty order.
TEST_F(PurchaseOrderTest, ARequisitionAskingForNothingMakesNoOrder) {
    StorePurchaseRequisition(2, {{631, "0101002", ""}, {632, "0101001", "0"}});
    ASSERT_TRUE(window->Open(2));
    EXPECT_FALSE(Offered("tlbOrder"));
    ui().ExpectNotice("请购单没有需要订货的数量!", "提示");
    window->Press("tlbOrder");
    EXPECT_EQ(Value("select count(*) from zpurpoheader"), "0");
}

// Another station orders the same requisition at the same moment: this order waits for it and
// then finds nothing left.
TEST_F(PurchaseOrderTest, TwoStationsOrderingAtOnceOrderItOnce) {
    testsupport::HeldKeys other(
        account.ConnectionText(), {suite::TableLockKey("zpurpoheader")},
        {{"insert into zpurpoheader (poid, cpoid, dpodate) values (9, 'PO00000009', '2026-12-05')", {}},
         {"insert into zpurpotail (id, poid, cinvcode, iquantity, iappids) values (91, 9, '0101002', 200, 621),"
          " (92, 9, '0101001', 40, 622)",
          {}}});
    ui().ExpectNotice("请购单已全部生成订单: PO00000009", "提示");
    auto order = std::async(std::launch::async, [this] { return window->MakeOrder(); });
    EXPECT_TRUE(testsupport::StillWaiting(order, other));
    other.Release();
    EXPECT_FALSE(order.get());
    EXPECT_EQ(OrderLines(), "PO00000009 0101002 200 621 | PO00000009 0101001 40 622");
}

}  // namespace
}  // namespace issuetest
