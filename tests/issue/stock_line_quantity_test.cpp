// A stock document's line that names an item moves stock and writes back to plans by its quantity,
// and a requisition's line is ordered by its own: a line without one, or with 0 or less, is refused
// at save naming the line, and nothing is written; what was typed stays for the person to mend.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

TEST_F(IssueTest, AStockLineWithoutAQuantityAboveZeroIsRefusedAtSaveNamingTheLine) {
    struct Case {
        const char* quantity;
        const char* why;
    } cases[] = {{"", "数量为空"}, {"  ", "数量为空"}, {"0", "数量0不大于0"}, {"-5", "数量-5不大于0"},
                 {"12件", "数量[12件]不是数字"}, {"1x", "数量[1x]不是数字"}, {"1,25,0", "数量[1,25,0]不是数字"}};
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseReceipt,
                      Kind::PurchaseRequisition}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(suite::InfoOf(kind).caption) + " [" + c.quantity + "]");
            auto w = Window(kind);
            NewDocument(*w, {{"0101001", "3", "", ""}, {"0201001", c.quantity, "", ""}});
            const std::string before = testsupport::TableSnapshot(Db());
            SaveExpecting(*w, std::string("第2行 存货[0201001] ") + c.why + ", 不能保存: 请填写大于0的数量!");
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
            EXPECT_NE(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
            EXPECT_EQ(w->ctlVoucher.bodyText(2, kind == Kind::PurchaseRequisition ? "fquantity" : "iquantity"),
                      c.quantity);
        }
    }
}

// A quantity as the program prints it ("1,250.50") is read whole by the one rule of numbers: the
// save takes it, and the line stores 1250.5 whatever kind of document it is.
TEST_F(IssueTest, AStockLineQuantityWithThousandsSeparatorsIsSavedWhole) {
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseReceipt}) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        auto w = Window(kind);
        NewDocument(*w, {{"0101001", "3", "", ""}, {"0201001", "1,250.50", "", ""}});
        ASSERT_TRUE(SaveExpecting(*w));
        const std::string lines = kind == Kind::MaterialRequisition ? "MaterialAppVouchs" : "rdrecords";
        EXPECT_EQ(Value("select count(*) from " + lines +
                            " where id = ? and cinvcode = '0201001' and iquantity = 1250.5",
                        {std::stoll(w->DocumentId())}),
                  "1");
    }
}

// The road a stock keeper takes: a receipt line given only its item is named, and saved and
// verified once its quantity is typed. A line left blank is passed over.
TEST_F(IssueTest, AReceiptLineGivenOnlyItsItemIsNamedThenSavedOnceItHasAQuantity) {
    auto w = Window(Kind::PurchaseReceipt);
    auto act = [&](const std::string& command) { w->Act(suite::FormAction::Parse(command)); };
    act("press tlbAdd");
    act("head 仓库编码 02");
    act("cell 1 存货编码 0201001");
    act("press tlbAddLine");
    const std::string before = testsupport::TableSnapshot(Db());
    ui().ExpectNotice("第1行 存货[0201001] 数量为空, 不能保存: 请填写大于0的数量!");
    act("press tlbSave");
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    act("cell 1 数量 12");
    act("press tlbSave");
    EXPECT_EQ(Value("select count(*) from rdrecords where iquantity = 12"), "1");
    act("press tlbVerify");
    EXPECT_EQ(Value("select chandler from rdrecord where id = ?", {std::stoll(w->DocumentId())}), "演示用户");
}

}  // namespace
}  // namespace issuetest
