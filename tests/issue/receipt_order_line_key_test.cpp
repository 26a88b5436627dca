// A receipt's order line typed by hand is the line's number within the order its header names,
// as the line shows it: "1", "01", "+1", "001" and " 1" are line 1 of that order, stored as the
// order line's key, and added up by it when saved, so two lines of one order line never bring in
// more than it has left. The picker offers the header's order's lines by the same numbers and
// leaves out those the receipt's other lines take in full; a save refused because another
// station holds the right says that it is saving and to try again.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "suite/services/login_local.h"
#include "support/document_builder.h"
#include "support/offer_recording_ui.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

constexpr const char* kPipe = "6901234500017";  // 球墨铸铁管DN300K9级承插六米
const char* const kTypedForms[] = {"1", "01", "+1", "001", " 1", "1.0"};

// Order PO00000001: line 1 (key 1) orders 200 of the pipe, line 2 (key 2) orders 50 of 钢板
// (0101002). Order PO00000002's lines 1 and 2 are the keys 29 and 30.
struct ReceiptOrderLineKeyTest : IssueTest {
    void SetUp() override {
        Db().Execute(
            "insert into inventory (cinvcode, cinvname, ccomunitcode) select ?, '球墨铸铁管DN300K9级承插六米',"
            " ccomunitcode from inventory where cinvcode = '0101002'",
            {std::string(kPipe)});
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseOrder)
            .Id(1)
            .Code("PO00000001")
            .Date("2027-01-04")
            .Line(testsupport::DocumentLine(1).Item(kPipe).Quantity("200"))
            .Line(testsupport::DocumentLine(2).Item("0101002").Quantity("50"))
            .Insert();
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseOrder)
            .Id(2)
            .Code("PO00000002")
            .Date("2027-01-06")
            .Line(testsupport::DocumentLine(29).Item("0101002").Quantity("1250.5"))
            .Line(testsupport::DocumentLine(30).Item(kPipe).Quantity("80"))
            .Insert();
    }
    std::shared_ptr<suite::HostVoucherWindow> NewReceipt(suite::Ui* asks = nullptr,
                                                         const std::string& order = "PO00000001") {
        auto w = asks ? Window(Kind::PurchaseReceipt, *asks) : Window(Kind::PurchaseReceipt);
        NewDocument(*w, {});
        if (!order.empty()) Act(*w, "head 订单号 " + order);
        return w;
    }
    static void Act(suite::HostVoucherWindow& w, const std::string& command) {
        w.Act(suite::FormAction::Parse(command));
    }
};

const std::string kBeyond =
    std::string("第2行 存货[") + kPipe +
    "] 采购订单行[1] 入库量150 > 采购订单PO00000001未入库量50, 不能保存: 入库量不能超过订单未入库量!";

TEST_F(ReceiptOrderLineKeyTest, ATypedOrderLineIsReadAsItsNumberAndTwoLinesOfItAreHeldToWhatIsLeft) {
    for (const char* form : kTypedForms) {
        SCOPED_TRACE(std::string("typed \"") + form + "\"");
        auto w = NewReceipt();
        Act(*w, "cell 1 采购订单行 1");
        Act(*w, "cell 1 数量 150");
        ASSERT_TRUE(w->ctlVoucher.UserEditCell(2, "iposid", form));
        EXPECT_EQ(w->ctlVoucher.bodyText(2, "iposid"), "1");
        EXPECT_EQ(w->ctlVoucher.bodyText(2, "cinvcode"), kPipe);
        EXPECT_EQ(w->ctlVoucher.bodyText(2, "iquantity"), "50");  // what line 1 leaves
        Act(*w, "cell 2 数量 150");
        const std::string before = testsupport::TableSnapshot(Db());
        ui().ExpectNotice(kBeyond);
        Act(*w, "press tlbSave");
        EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
        EXPECT_NE(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);  // what was typed stays
        EXPECT_EQ(w->ctlVoucher.bodyText(2, "iquantity"), "150");
    }
}

// Lines that reach the save without being typed (a plug-in, an older document) are added up by
// the same number.
TEST_F(ReceiptOrderLineKeyTest, TheSaveAddsUpTheLinesOfOneOrderLineByItsNumber) {
    for (const char* form : kTypedForms) {
        SCOPED_TRACE(std::string("stored as \"") + form + "\"");
        auto w = Window(Kind::PurchaseReceipt);
        NewDocument(*w, {{kPipe, "150", "", ""}, {kPipe, "150", "", ""}});
        w->ctlVoucher.SetBodyText(1, "iposid", "1");
        w->ctlVoucher.SetBodyText(2, "iposid", form);
        EXPECT_FALSE(SaveExpecting(*w, kBeyond));
    }
    auto w = Window(Kind::PurchaseReceipt);
    NewDocument(*w, {{kPipe, "150", "", ""}, {kPipe, "50", "", ""}});
    w->ctlVoucher.SetBodyText(1, "iposid", "1");
    w->ctlVoucher.SetBodyText(2, "iposid", "001");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Value("select count(*) from rdrecords where iposid = 1 and iquantity in (150, 50)"), "2");
}

TEST_F(ReceiptOrderLineKeyTest, ATypedOrderLineWithNothingLeftIsRefusedNamingWhy) {
    struct Case {
        const char* typed;
        std::string refusal;
    } cases[] = {
        {"01", "采购订单行[1]的未入库量200已由本单其他行全部入库!"},  // line 1 takes all 200
        {"3", "采购订单行[3]不存在: 采购订单[PO00000001]的行号为 1-2!"},
        {"0", "采购订单行[0]不是行号: 采购订单[PO00000001]的行号为 1-2!"},
        {"1.5", "采购订单行[1.5]不是行号: 采购订单[PO00000001]的行号为 1-2!"},
    };
    auto w = NewReceipt();
    Act(*w, "cell 1 采购订单行 1");
    ASSERT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "200");
    Act(*w, "cell 2 存货编码 0101002");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui().ExpectNotice(c.refusal);
        EXPECT_FALSE(w->ctlVoucher.UserEditCell(2, "iposid", c.typed));
        EXPECT_EQ(w->ctlVoucher.bodyText(2, "iposid"), "");
        EXPECT_EQ(w->ctlVoucher.bodyText(2, "cinvcode"), "0101002");
    }
}

// The number names the line of the order beside it, typed or picked alike: never the line keyed 1
// of another order.
TEST_F(ReceiptOrderLineKeyTest, ATypedOrderLineIsTheLineOfTheHeadersOrderAsThePickerGivesIt) {
    testsupport::OfferRecordingUi offers(ui());
    auto w = NewReceipt(&offers, "PO00000002");
    Act(*w, "cell 1 采购订单行 1");
    ui().ExpectChooseRows("采购订单行", std::vector<size_t>{0});
    Act(*w, "refer cell 2 采购订单行");
    EXPECT_EQ(offers.OfferedCodes(), (std::vector<std::string>{"2"}));  // line 1 is taken in full
    ui().ExpectNotice("采购订单行[2]的未入库量80已由本单其他行全部入库!");
    Act(*w, "cell 3 采购订单行 02");
    EXPECT_EQ(w->ctlVoucher.bodyText(3, "iposid"), "");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iposid"), "29");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "1250.5");
    EXPECT_EQ(w->ctlVoucher.bodyText(2, "iposid"), "30");
    EXPECT_EQ(w->ctlVoucher.ShownBodyText(1, "iposid"), "1");
    EXPECT_EQ(w->ctlVoucher.ShownBodyText(2, "iposid"), "2");
    // The lines are the header's order's: it cannot name another while they take its lines.
    ui().ExpectNotice("第1行取自采购订单[PO00000002]的第1行, 订单号不能改为[PO00000001]: 请先清空该行的采购订单行!");
    Act(*w, "head 订单号 PO00000001");
    EXPECT_EQ(w->ctlVoucher.headerText("cordercode"), "PO00000002");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Value("select count(*) from rdrecords where iposid in (29, 30) and id = ?", {std::stoll(w->DocumentId())}),
              "2");
    EXPECT_EQ(Value("select count(*) from rdrecords where iposid in (1, 2)"), "0");
}

TEST_F(ReceiptOrderLineKeyTest, ATypedOrderLineNeedsTheOrderItIsALineOf) {
    auto w = NewReceipt(nullptr, "");
    ui().ExpectNotice("采购订单行[1]: 请先填写订单号!");
    Act(*w, "cell 1 采购订单行 1");
    ui().ExpectNotice("采购订单[PO00000009]不存在!");
    Act(*w, "head 订单号 PO00000009");
    EXPECT_EQ(w->ctlVoucher.headerText("cordercode"), "");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iposid"), "");
}

TEST_F(ReceiptOrderLineKeyTest, ThePickerLeavesOutTheOrderLinesTheReceiptsOtherLinesTakeInFull) {
    testsupport::OfferRecordingUi offers(ui());
    auto w = NewReceipt(&offers);
    Act(*w, "cell 1 采购订单行 1");  // all 200
    ui().ExpectChooseRows("采购订单行", std::vector<size_t>{0});
    Act(*w, "refer cell 2 采购订单行");
    EXPECT_EQ(offers.OfferedCodes(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(w->ctlVoucher.bodyText(2, "iposid"), "2");
    EXPECT_EQ(w->ctlVoucher.bodyText(2, "iquantity"), "50");

    // Line 1 taking less leaves order line 1 on offer again; the line being picked for counts
    // nothing of its own.
    Act(*w, "cell 1 数量 150");
    ui().ExpectChooseRows("采购订单行", std::nullopt);
    Act(*w, "refer cell 3 采购订单行");
    EXPECT_EQ(offers.OfferedCodes(), (std::vector<std::string>{"1"}));  // line 2 takes all 50
    ui().ExpectChooseRows("采购订单行", std::nullopt);
    Act(*w, "refer cell 1 采购订单行");
    EXPECT_EQ(offers.OfferedCodes(), (std::vector<std::string>{"1"}));
}

TEST_F(ReceiptOrderLineKeyTest, ASaveWhileAnotherStationSavesSaysSoAndKeepsWhatWasTyped) {
    suite::SessionConfig config;
    config.connectionText = account.ConnectionText();
    config.businessDate = "2026-12-16";
    config.year = "2026";
    config.userId = "demo";
    config.userName = "演示用户";
    config.stationName = "A";
    suite::CallLog stationLog;
    auto stationA = std::make_shared<suite::LocalLogin>(config, stationLog);
    config.stationName = "B";
    suite::LocalLogin stationB(config, stationLog);

    auto w = Window(Kind::PurchaseReceipt, stationA);
    NewDocument(*w, {});
    Act(*w, "head 订单号 PO00000001");
    Act(*w, "cell 1 采购订单行 1");
    Act(*w, "cell 1 数量 120");
    ASSERT_TRUE(stationB.TaskExec(suite::kPurchaseReceiptRights.edit, -1));
    ui().ExpectNotice("[采购入库单]正由站点 B 的用户 demo (演示用户) 保存, 请稍后再试", "提示");
    EXPECT_FALSE(w->Save());
    EXPECT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "120");
    stationB.End();
    ASSERT_TRUE(SaveExpecting(*w));  // tried again
    EXPECT_EQ(Value("select count(*) from rdrecords where iposid = 1 and iquantity = 120"), "1");
    w.reset();
    stationA->End();
}

}  // namespace
}  // namespace issuetest
