// What a purchase requisition line received follows the receipts of the orders made from it, typed
// and changed in the receipt window: counted once a receipt takes effect (verified; saved where
// the stock option 246 reads "FALSE"), taken back when it is unverified, edited or deleted. An
// account an earlier program left with nothing received gets it from its receipts on upgrade.
#include <gtest/gtest.h>

#include "db/account_upgrade.h"
#include "issue/issue_fixture.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Requisition 0000000001 asks for 2,000 of 钢板 (line 621) and 40 of 圆钢 (line 622); its
// order PO00000001 (lines 1 and 2) is made in the requisition window.
struct ReceiptReceivedTest : IssueTest {
    void SetUp() override {
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
            .Id(1)
            .Set("iVTid", 7LL)
            .Code("0000000001")
            .Date("2026-12-05")
            .Line(testsupport::DocumentLine(621).Item("0101002").Quantity("2000"))
            .Line(testsupport::DocumentLine(622).Item("0101001").Quantity("40"))
            .Insert();
        auto requisition = Window(Kind::PurchaseRequisition);
        ASSERT_TRUE(requisition->Open(1));
        ui().ExpectNotice("采购订单已生成: PO00000001", "提示");
        requisition->Press("tlbOrder");
    }
    // A receipt into 原材料库 of `typed` against order line `orderLine`, saved.
    std::shared_ptr<suite::HostVoucherWindow> SavedReceipt(const std::string& item, const std::string& orderLine,
                                                          const std::string& typed) {
        auto w = Window(Kind::PurchaseReceipt);
        NewDocument(*w, {{item, "", "", ""}});
        w->ctlVoucher.SetBodyText(1, "iposid", orderLine);
        w->Act(suite::FormAction::Parse("cell 1 数量 " + typed));
        EXPECT_TRUE(SaveExpecting(*w));
        return w;
    }
    // What requisition lines 621 and 622 received.
    std::string Received() {
        auto line = [&](long long autoid) {
            auto value = Db().Scalar("select iReceivedQTY from pu_appvouchs where AutoID = ?", {autoid});
            return value ? value->DecOrZero().ToString() : std::string("-");
        };
        return line(621) + "," + line(622);
    }
};

TEST_F(ReceiptReceivedTest, AVerifiedReceiptCountsUntilItIsUnverified) {
    auto first = SavedReceipt("0101002", "1", "1,250.50");
    EXPECT_EQ(Received(), "0,0");  // saved, not yet in stock
    ASSERT_TRUE(first->Verify());
    EXPECT_EQ(Received(), "1250.5,0");
    auto second = SavedReceipt("0101002", "1", "49.5");
    ASSERT_TRUE(second->Verify());
    EXPECT_EQ(Received(), "1300,0");

    ASSERT_TRUE(first->UnVerify());
    EXPECT_EQ(Received(), "49.5,0");
    ASSERT_TRUE(DeleteConfirmed(*first));
    EXPECT_EQ(Received(), "49.5,0");
}

TEST_F(ReceiptReceivedTest, WhereReceiptsTakeEffectWhenSavedTheSaveEditAndDeleteMoveIt) {
    SetOption("246", "false");
    auto w = SavedReceipt("0101002", "1", "1,250.50");
    EXPECT_EQ(Received(), "1250.5,0");
    // The line moved to the other order line: the first requisition line gets nothing back twice.
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "cinvcode", "0101001");
    w->ctlVoucher.SetBodyText(1, "iposid", "2");
    w->Act(suite::FormAction::Parse("cell 1 数量 12.25"));
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Received(), "0,12.25");
    ASSERT_TRUE(DeleteConfirmed(*w));
    EXPECT_EQ(Received(), "0,0");
}

// An earlier program (version 8) left every requisition line at 0 received, whatever came in,
// could store a plan line's occupied quantity below 0, and kept a deleted requisition line's shares.
TEST_F(ReceiptReceivedTest, AnOlderAccountGetsItsReceivedQuantitiesFromItsReceiptsOnUpgrade) {
    auto verified = SavedReceipt("0101002", "1", "300");
    ASSERT_TRUE(verified->Verify());
    SavedReceipt("0101001", "2", "10");  // saved only: not in stock
    StorePlan({12, "P12"}, {{121, "0101002", "50"}, {122, "0101002", "40"}});
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = case autoid when 121 then -50 else 15 end");
    Db().Execute("update pu_appvouchs set iReceivedQTY = 0");
    Db().Execute("insert into qv_pushare (qvautoid, cpautoid, iquantity) values (122, 987654, 40)");  // line deleted
    db::RecordAccountVersion(Db(), 8);
    const db::UpgradeReport report = db::UpgradeAccount(Db());
    EXPECT_EQ(report.to, db::kAccountVersion);
    EXPECT_EQ(Received(), "300,0");
    EXPECT_EQ(LineValue(121, "iusecurrent") + "," + LineValue(122, "iusecurrent"), ",15");
    EXPECT_EQ(Value("select count(*) from qv_pushare where cpautoid = 987654"), "0");
}

}  // namespace
}  // namespace issuetest
