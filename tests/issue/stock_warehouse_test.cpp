// Stock is kept by warehouse: a receipt or an outbound document names its warehouse, and so does
// every line of a material requisition where the account keeps stock by warehouse. Saving without
// it is refused as a missing quantity is, and no stock row is ever written without a warehouse,
// also not at the verify of a document stored before saves were held to one.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/document_builder.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

struct StockWarehouseTest : IssueTest {
    // Each stock row of the item as "warehouse:quantity", by warehouse.
    std::string Stock(const std::string& item) {
        suite::Recordset rs = Db().Query(
            "select coalesce(cWhCode,''), iQuantity from CurrentStock where cInvCode = ? order by coalesce(cWhCode,'')",
            {item});
        std::string out;
        for (const auto& row : rs.Rows())
            out += (out.empty() ? "" : " ") + row[0].Text() + ":" + row[1].DecOrZero().ToString();
        return out;
    }
    std::string RowsWithoutWarehouse() {
        return Value("select count(*) from CurrentStock where coalesce(trim(cWhCode),'') = ''");
    }
    // A receipt (cvouchtype "01") of 200 of 钢板 written as an older save left it, without a warehouse.
    long long StoreReceiptWithoutWarehouse(bool verified) {
        testsupport::DocumentBuilder receipt(Db(), testsupport::kStockRecord);
        receipt.Id(40).Code("0000000040").Date("2026-12-10").Set("cvouchtype", "01").Set("vt_id", 9LL);
        if (verified) receipt.Set("chandler", "演示用户").Set("dveridate", "2026-12-10");
        return receipt.Line(testsupport::DocumentLine(401).Item("0101002").Quantity("200")).Insert();
    }
};

TEST_F(StockWarehouseTest, AReceiptOrOutboundWithoutItsWarehouseIsRefusedAtSaveAndKeepsWhatWasTyped) {
    struct Case {
        Kind kind;
        const char* after;  // 钢板's stock once the document, given warehouse 01, is verified
    } cases[] = {{Kind::PurchaseReceipt, "01:1000"}, {Kind::MaterialOutbound, "01:600"}};
    for (const Case& c : cases) {
        for (const char* warehouse : {"", "   "}) {
            SCOPED_TRACE(std::string(suite::InfoOf(c.kind).caption) + " [" + warehouse + "]");
            auto w = Window(c.kind);
            NewDocument(*w, {{"0101002", "200", "", ""}}, warehouse);
            const std::string before = testsupport::TableSnapshot(Db());
            SaveExpecting(*w, "表头 仓库编码为空, 不能保存: 请填写仓库编码!");
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
            EXPECT_NE(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
            EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "200");
        }
        auto w = Window(c.kind);
        NewDocument(*w, {{"0101002", "200", "", ""}}, "01");
        ASSERT_TRUE(SaveExpecting(*w));
        ASSERT_TRUE(w->Verify());
        EXPECT_EQ(Stock("0101002"), c.after);
        ASSERT_TRUE(w->UnVerify());
        EXPECT_EQ(Stock("0101002"), "01:800");
        EXPECT_EQ(RowsWithoutWarehouse(), "0");
    }
}

TEST_F(StockWarehouseTest, ARequisitionLineNeedsItsWarehouseWhereTheAccountKeepsStockByWarehouse) {
    SetOption("7247", "1");
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101001", "3", "", ""}, {"0101002", "5", "", ""}});
    w->ctlVoucher.SetBodyText(1, "cwhcode", "01");
    const std::string before = testsupport::TableSnapshot(Db());
    SaveExpecting(*w, "第2行 存货[0101002] 仓库编码为空, 不能保存: 请填写仓库编码!");
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    // A typed line warehouse is checked and named as the header's is.
    ui().ExpectNotice("仓库[99]不存在!");
    w->Act(suite::FormAction::Parse("cell 2 仓库编码 99"));
    EXPECT_EQ(w->ctlVoucher.bodyText(2, "cwhcode"), "");
    w->Act(suite::FormAction::Parse("cell 2 仓库编码  01 "));
    EXPECT_EQ(w->ctlVoucher.bodyText(2, "cwhname"), "原材料库");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Value("select group_concat(cwhcode, ',') from MaterialAppVouchs where id = ?",
                    {std::stoll(w->DocumentId())}),
              "01,01");

    // Without stock kept by warehouse a requisition line may leave it to the outbound document.
    SetOption("7247", "0");
    auto other = Window(Kind::MaterialRequisition);
    NewDocument(*other, {{"0101002", "5", "", ""}});
    EXPECT_TRUE(SaveExpecting(*other));
}

TEST_F(StockWarehouseTest, AStoredDocumentWithoutItsWarehouseIsNotVerifiedAndMovesNoStock) {
    const long long id = StoreReceiptWithoutWarehouse(false);
    auto w = Window(Kind::PurchaseReceipt);
    ASSERT_TRUE(w->Open(id));
    const std::string before = testsupport::TableSnapshot(Db());
    ui().ExpectNotice("表头 仓库编码为空, 不能审核: 请修改单据, 填写仓库编码!");
    EXPECT_FALSE(w->Verify());
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);

    // The stock is never moved without a warehouse, whoever asks.
    Db().BeginTrans();
    EXPECT_THROW(suite::MoveStock(Db(), Kind::PurchaseReceipt, id, 1), suite::Error);
    Db().RollbackTrans();
    EXPECT_EQ(RowsWithoutWarehouse(), "0");

    // Mended, it is verified into its warehouse.
    ASSERT_TRUE(w->Modify());
    w->Act(suite::FormAction::Parse("head 仓库编码 01"));
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Verify());
    EXPECT_EQ(Stock("0101002"), "01:1000");
    EXPECT_EQ(RowsWithoutWarehouse(), "0");
}

// A receipt an older save verified without a warehouse brought its stock into a row without one:
// unverifying it takes that back, so the row heals and the receipt can be mended; without such a
// row there is nothing to take back from and the unverify is refused.
TEST_F(StockWarehouseTest, UnverifyingAnOlderReceiptWithoutWarehouseTakesBackWhatItBroughtIn) {
    const long long id = StoreReceiptWithoutWarehouse(true);
    auto w = Window(Kind::PurchaseReceipt);
    ASSERT_TRUE(w->Open(id));
    const std::string before = testsupport::TableSnapshot(Db());
    ui().ExpectNotice("采购入库单没有仓库编码, 找不到它审核时变动的库存: 不能弃审");
    EXPECT_FALSE(w->UnVerify());
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);

    Db().Execute("insert into CurrentStock (cWhCode, cInvCode, iQuantity, iNum, fStopQuantity, fInQuantity,"
                 " fOutQuantity, bStopFlag, bGSPStop, isotype) values ('', '0101002', 200, 0, 0, 0, 0, 0, 0, 0)");
    ASSERT_TRUE(w->UnVerify());
    EXPECT_EQ(Stock("0101002"), ":0 01:800");
    ASSERT_TRUE(w->Modify());
    w->Act(suite::FormAction::Parse("head 仓库编码 01"));
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Verify());
    EXPECT_EQ(Stock("0101002"), ":0 01:1000");
}

// A stock keeper's week typed as a person types: a receipt, an outbound document and a material
// requisition, each first without its warehouse; nothing lands in a stock row without one.
TEST_F(StockWarehouseTest, AStockKeepersWeekLeavesNoStockRowWithoutAWarehouse) {
    SetOption("7247", "1");
    struct Step {
        Kind kind;
        const char* warehouseCommand;
        const char* refusal;
    } steps[] = {
        {Kind::PurchaseReceipt, "head 仓库编码 02", "表头 仓库编码为空, 不能保存: 请填写仓库编码!"},
        {Kind::MaterialOutbound, "head 仓库编码 02", "表头 仓库编码为空, 不能保存: 请填写仓库编码!"},
        {Kind::MaterialRequisition, "cell 1 仓库编码 02", "第1行 存货[0201001] 仓库编码为空, 不能保存: 请填写仓库编码!"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(suite::InfoOf(s.kind).caption);
        auto w = Window(s.kind);
        auto act = [&](const std::string& command) { w->Act(suite::FormAction::Parse(command)); };
        act("press tlbAdd");
        act("head 部门编码 0101");
        act("cell 1 存货编码 0201001");
        act("cell 1 数量 300");
        ui().ExpectNotice(s.refusal);
        act("press tlbSave");
        act(s.warehouseCommand);
        act("press tlbSave");
        ASSERT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
        act("press tlbVerify");
    }
    // 2500 in 五金库, 300 received and 300 issued.
    EXPECT_EQ(Stock("0201001"), "01:300 02:2500");
    EXPECT_EQ(RowsWithoutWarehouse(), "0");
}

}  // namespace
}  // namespace issuetest
