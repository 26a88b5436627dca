/*
 * Saves, verifies, unverifies, edits and deletes purchase receipts and checks how much of each
 * received quantity ends up occupied on the plan lines behind it. A receipt line reaches them
 * through keys: its iposid names an order line, whose iappids names the requisition line the plan
 * lines were made into. Most tests read the result as one string from Occupied(), once before and
 * once after a step is undone. The last test calls the procedure directly, without a window.
 */
#include <gtest/gtest.h>

#include "db/procedures_receipt.h"
#include "issue/issue_fixture.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Plan lines 121 (approved 10, issued 2) and 131 (approved 5) were both made into requisition
// line 621, which order line 77 orders.
struct ReceiptTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "P12"}, {{121, "0101001", "10", "PR0001", "", "", "2"}});
        StorePlan({13, "P13"}, {{131, "0101001", "5"}});
        Db().Execute("update qv_MaterialAppVouchs set cpautoid = 621 where autoid = 131");
        using testsupport::DocumentBuilder;
        using testsupport::DocumentLine;
        DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
            .Id(1)
            .Set("iVTid", 7LL)
            .Code("PR0001")
            .Date("2026-12-05")
            .Line(DocumentLine(621).Item("0101001").Quantity("15"))
            .Insert();
        DocumentBuilder(Db(), testsupport::kPurchaseOrder)
            .Id(1)
            .Line(DocumentLine(77).Item("0101001").Quantity("15").Set("iappids", 621LL))
            .InsertLines();
    }
    std::shared_ptr<suite::HostVoucherWindow> SavedReceipt(const std::string& quantity) {
        auto w = Window(Kind::PurchaseReceipt);
        NewDocument(*w, {{"0101001", quantity, "", ""}});
        // The order line's key goes straight into the cell, and no order number is set in the
        // header. 12 of the 15 ordered stays within what the order line has left.
        w->ctlVoucher.SetBodyText(1, "iposid", "77");
        EXPECT_TRUE(SaveExpecting(*w));
        return w;
    }
    std::string Occupied() {
        return LineValue(121, "iusecurrent") + "," + LineValue(131, "iusecurrent") + " | " +
               Value("select coalesce(group_concat(qvautoid || ':' || cwhcode || ':' || iquantity, ' '), '') from "
                     "(select * from qv_materialappvouchs_detail order by qvautoid)");
    }
};

TEST_F(ReceiptTest, VerifyAppliesTheReceiptAndUnverifyTakesItBack) {
    SetOption("7247", "1");
    auto w = SavedReceipt("12");
    EXPECT_EQ(Occupied(), ", | ");  // option "ST" 246 is "TRUE": nothing at save

    ASSERT_TRUE(w->Verify());
    // 121 lacks 10 - 2 = 8, 131 gets the remaining 4.
    EXPECT_EQ(Occupied(), "8,4 | 121:01:8 131:01:4");
    EXPECT_EQ(Value("select count(*) from qv_receiptoccupy"), "2");

    ASSERT_TRUE(w->UnVerify());
    // Both lines return to blank rather than 0, as they were before the verify.
    EXPECT_EQ(Occupied(), ", | ");
    EXPECT_EQ(Value("select count(*) from qv_receiptoccupy"), "0");
}

TEST_F(ReceiptTest, WithTheOptionOffTheReceiptAppliesAtSaveAndDelete) {
    SetOption("246", "false");
    auto w = SavedReceipt("12");
    EXPECT_EQ(Occupied(), "8,4 | ");

    // Verify does nothing now; an edited line is taken back and applied anew.
    ASSERT_TRUE(w->Verify());
    ASSERT_TRUE(w->UnVerify());
    EXPECT_EQ(Occupied(), "8,4 | ");
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "iquantity", "6");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Occupied(), "6, | ");

    ASSERT_TRUE(DeleteConfirmed(*w));
    EXPECT_EQ(Occupied(), ", | ");
}

TEST_F(ReceiptTest, OnlyPurchaseReceiptsReachTheProcedure) {
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "1", "P12", "121"}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Verify());
    EXPECT_EQ(Value("select count(*) from qv_receiptoccupy"), "0");
}

// A line stored without a quantity (as saves once allowed) is named at verify, not converted.
TEST_F(ReceiptTest, AReceiptLineWithoutQuantityFailsTheVerify) {
    auto w = SavedReceipt("12");
    Db().Execute("update rdrecords set iquantity = NULL");
    ASSERT_TRUE(w->Open(std::stoll(w->DocumentId())));
    ui().ExpectNotice("第1行 存货[0101001] 数量为空, 不能审核: 请修改单据, 填写大于0的数量!");
    EXPECT_FALSE(w->Verify());
    EXPECT_EQ(Value("select chandler from rdrecord"), "");
}

// Unverified once its quantity was lost, a receipt still takes back what its verify applied.
TEST_F(ReceiptTest, UnverifyTakesBackWhatWasAppliedWhateverTheLineSaysNow) {
    SetOption("7247", "1");
    auto w = SavedReceipt("12");
    ASSERT_TRUE(w->Verify());
    EXPECT_EQ(Occupied(), "8,4 | 121:01:8 131:01:4");
    // With the line's quantity gone, the 8 and 4 can only come from what the verify recorded.
    Db().Execute("update rdrecords set iquantity = NULL");
    ASSERT_TRUE(w->Open(std::stoll(w->DocumentId())));
    ASSERT_TRUE(w->UnVerify());
    EXPECT_EQ(Occupied(), ", | ");
    EXPECT_EQ(Value("select chandler from rdrecord"), "");
}

TEST_F(ReceiptTest, TheProcedureTakesBackExactlyWhatItApplied) {
    testsupport::DocumentBuilder(Db(), testsupport::kStockRecord)
        .Id(5)
        .Set("cvouchtype", "01")
        .Line(testsupport::DocumentLine(51).Item("0101001").Quantity("0.3").Set("iposid", 77LL))
        .Insert();
    // Starts from an occupied 0.1 that no receipt recorded, so taking back must subtract the
    // receipt's own share and not clear the field.
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 0.1 where autoid = 121");
    suite::Connection& c = Db();
    c.BeginTrans();
    db::P_WD_XJ_UpdateMater(c, "0101001", 1, suite::Decimal::FromText("0.2"), 51, "01", 1);
    EXPECT_EQ(LineValue(121, "iusecurrent"), "0.3");
    // A third argument of 0 takes back and 1 applies. The quantity passed here is zero, yet 0.3
    // returns to 0.1, because the recorded 0.2 decides.
    db::P_WD_XJ_UpdateMater(c, "0101001", 0, suite::Decimal(), 51, "01", 1);
    c.CommitTrans();
    EXPECT_EQ(Occupied(), "0.1, | ");
    // A receipt line that fills no requisition line, another item, or a line with nothing
    // recorded, changes nothing.
    db::P_WD_XJ_UpdateMater(c, "0101002", 1, suite::Decimal(5), 51, "01", 0);
    db::P_WD_XJ_UpdateMater(c, "0101001", 0, suite::Decimal(5), 99, "01", 0);
    EXPECT_EQ(Occupied(), "0.1, | ");
    EXPECT_THROW(db::P_WD_XJ_UpdateMater(c, "0101001", 2, suite::Decimal(5), 51, "01", 0), suite::Error);
}

}  // namespace
}  // namespace issuetest
