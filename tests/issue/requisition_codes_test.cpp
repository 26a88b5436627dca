// A purchase requisition typed in the purchasing window and one the balance generated never share
// a code: the window takes the account's one counter of requisitions, past every stored code, and
// refuses a typed code another requisition bears. Deleting a requisition releases the plan lines
// of its own lines alone, found by their keys: another requisition of the same code (left by an
// earlier program) keeps its plan lines, their occupied stock and their shares.
#include <gtest/gtest.h>

#include <future>

#include "db/account_upgrade.h"
#include "issue/issue_fixture.h"
#include "suite/db/requisition_codes.h"
#include "suite/base/text.h"
#include "suite/db/table_lock_key.h"
#include "support/document_builder.h"
#include "support/held_keys.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Requisition 0000000002 (id 1) was generated for plan lines 121 and 122 (its lines 621 and 622),
// each of which occupies 3 in warehouse 01 and holds its share of its requisition line. The
// counter of requisitions says 1, as the generation of an earlier program left it.
struct RequisitionCodesTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "0000000012"}, {{121, "0101001", "10", "0000000002"}, {122, "0101002", "8", "0000000002"}});
        Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 3, ctwhcode = '原材料库'");
        Db().Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity)"
                     " select autoid, '01', cinvcode, 3 from qv_MaterialAppVouchs");
        Db().Execute("insert into qv_pushare (qvautoid, cpautoid, iquantity) values (121, 621, 10), (122, 622, 8)");
        Db().Execute("insert into VoucherHistory (CardNumber, cNumber) values ('27', '1')");
        StoreGenerated(1, "0000000002", 621, 622);
    }
    void StoreGenerated(long long id, const std::string& code, long long first, long long second) {
        using testsupport::DocumentLine;
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
            .Id(id)
            .Set("iVTid", 7LL)
            .Code(code)
            .Date("2026-12-05")
            .Line(DocumentLine(first).Item("0101001").Quantity("10"))
            .Line(DocumentLine(second).Item("0101002").Quantity("8"))
            .Insert();
    }
    // A requisition typed as a person types one: a department, an item, a quantity; `code` typed
    // into 单据号 when not empty.
    std::shared_ptr<suite::HostVoucherWindow> Typed(const std::string& code = "") {
        auto w = Window(Kind::PurchaseRequisition);
        EXPECT_TRUE(w->AddNew());
        if (!code.empty()) w->ctlVoucher.SetHeaderText("ccode", code);
        w->ctlVoucher.SetHeaderText("cdepcode", "0101");
        w->ctlVoucher.SetBodyText(1, "cinvcode", "0101001");
        w->ctlVoucher.SetBodyText(1, "fquantity", "1250.50");
        return w;
    }
    // What the generation gave a plan line: its code, line, occupied stock, warehouses' detail
    // rows and share.
    std::string Links(long long line) {
        return LineValues(line, "cpcode, cpautoid, iusecurrent, ctwhcode", ",") + "," +
               Value("select count(*) from qv_materialappvouchs_detail where qvautoid = ?", {line}) + "," +
               Value("select coalesce(max(iquantity), 0) from qv_pushare where qvautoid = ?", {line});
    }
    std::string Codes() {
        std::string out;
        Db().ReadRows("select ID, cCode from pu_appvouch order by ID", {}, nullptr, [&](const suite::SqlRow& row) {
            out += std::string(row.Text(0)) + " " + std::string(row.Text(1)) + "|";
        });
        return out;
    }
    std::string Counter() { return Value("select cNumber from VoucherHistory where CardNumber = '27' and cContent is null"); }
};

// The window's requisition takes the counter's next code no stored requisition bears (the
// generated one holds 0000000002); deleting it leaves the generated one's plan lines whole.
TEST_F(RequisitionCodesTest, ATypedRequisitionTakesTheNextFreeCodeAndItsDeleteLeavesTheGeneratedLines) {
    auto typed = Typed();
    ASSERT_TRUE(SaveExpecting(*typed));
    EXPECT_EQ(typed->ctlVoucher.headerText("ccode"), "0000000003");
    EXPECT_EQ(Codes(), "1 0000000002|2 0000000003|");
    EXPECT_EQ(Counter(), "3");
    EXPECT_EQ(Value("select fQuantity from pu_appvouchs where ID = 2"), "1250.5");

    ASSERT_TRUE(DeleteConfirmed(*typed));
    EXPECT_EQ(Codes(), "1 0000000002|");
    EXPECT_EQ(Links(121), "0000000002,621,3,原材料库,1,10");
    EXPECT_EQ(Links(122), "0000000002,622,3,原材料库,1,8");

    // The next one typed does not take the deleted one's code again.
    auto next = Typed();
    ASSERT_TRUE(SaveExpecting(*next));
    EXPECT_EQ(next->ctlVoucher.headerText("ccode"), "0000000004");
}

// An account of version 9 whose purchasing window coded requisitions 2 to 300 by their keys while
// the counter stayed at 1, the first of them under the generated one's code: the upgrade gives
// that one the code after every stored one, and the window's next requisition the code after it.
TEST_F(RequisitionCodesTest, AfterTheUpgradeTheWindowTakesTheCodeAfterEveryStoredOne) {
    for (long long id = 2; id <= 300; ++id)
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
            .Id(id)
            .Set("iVTid", 7LL)
            .Code(suite::RequisitionCode(id))
            .Date("2026-11-20")
            .Line(testsupport::DocumentLine(700 + id).Item("0101001").Quantity("12"))
            .Insert();
    db::RecordAccountVersion(Db(), 9);
    db::UpgradeAccount(Db());
    EXPECT_EQ(Value("select cCode from pu_appvouch where ID = 2"), "0000000301");

    auto typed = Typed();
    ASSERT_TRUE(SaveExpecting(*typed));
    EXPECT_EQ(typed->ctlVoucher.headerText("ccode"), "0000000302");
    EXPECT_EQ(Counter(), "302");
    EXPECT_EQ(Value("select count(*) from (select cCode from pu_appvouch group by cCode having count(*) > 1) c"), "0");
}

// A code typed by hand that another requisition bears is refused, whatever its spaces or case,
// and the window keeps what was typed; a free code typed by hand is kept, and the counter steps
// past it later.
TEST_F(RequisitionCodesTest, ATypedCodeAnotherRequisitionBearsIsRefusedAndTheTypingKept) {
    StoreGenerated(2, "QG-2026-0017", 631, 632);
    for (const char* code : {"0000000002", " 0000000002 ", "qg-2026-0017"}) {
        SCOPED_TRACE(code);
        auto typed = Typed(code);
        const std::string shown = suite::Trim(code, " ");
        SaveExpecting(*typed, "单据号[" + shown + "]已被另一张请购单使用, 请换一个单据号 (清空单据号则自动编号)");
        EXPECT_EQ(typed->ctlVoucher.headerText("ccode"), code);
        EXPECT_EQ(typed->ctlVoucher.bodyText(1, "fquantity"), "1250.50");
        EXPECT_EQ(Codes(), "1 0000000002|2 QG-2026-0017|");
    }
    auto typed = Typed("0000000004");
    ASSERT_TRUE(SaveExpecting(*typed));
    auto next = Typed();
    ASSERT_TRUE(SaveExpecting(*next));
    auto after = Typed();
    ASSERT_TRUE(SaveExpecting(*after));
    EXPECT_EQ(Codes(), "1 0000000002|2 QG-2026-0017|3 0000000004|4 0000000003|5 0000000005|");

    // An edit may not take another's code either.
    ASSERT_TRUE(after->Modify());
    after->ctlVoucher.SetHeaderText("ccode", "0000000003");
    SaveExpecting(*after, "单据号[0000000003]已被另一张请购单使用, 请换一个单据号 (清空单据号则自动编号)");
    EXPECT_EQ(Value("select cCode from pu_appvouch where ID = 5"), "0000000005");
}

// Two requisitions of one code, as an earlier program could leave them: deleting the later,
// typed one releases nothing of the generated one, whose lines name their requisition lines.
TEST_F(RequisitionCodesTest, DeletingOneOfTwoRequisitionsOfACodeReleasesOnlyItsOwnPlanLines) {
    testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
        .Id(2)
        .Set("iVTid", 7LL)
        .Code("0000000002")
        .Date("2026-12-06")
        .Line(testsupport::DocumentLine(641).Item("0101001").Quantity("25"))
        .Insert();
    auto window = Window(Kind::PurchaseRequisition);
    ASSERT_TRUE(window->Open(2));
    ASSERT_TRUE(DeleteConfirmed(*window));
    EXPECT_EQ(Links(121), "0000000002,621,3,原材料库,1,10");
    EXPECT_EQ(Links(122), "0000000002,622,3,原材料库,1,8");

    // The generated one's delete still releases its own.
    ASSERT_TRUE(window->Open(1));
    ASSERT_TRUE(DeleteConfirmed(*window));
    EXPECT_EQ(Links(121), "-,-,-,-,0,0");
    EXPECT_EQ(Links(122), "-,-,-,-,0,0");
}

// Another station stores a requisition under the code the counter gives next while this window
// saves: the save waits for the requisitions' lock and takes the code after it.
TEST_F(RequisitionCodesTest, ASaveWaitsForAStationStoringARequisitionAndTakesAnotherCode) {
    testsupport::HeldKeys other(
        account.ConnectionText(), {suite::TableLockKey("PU_AppVouch")},
        {{"insert into pu_appvouch (ID, iVTid, cCode, dDate) values (2, 7, '0000000003', '2026-12-14')", {}},
         {"update VoucherHistory set cNumber = '3' where CardNumber = '27' and cContent is null", {}}});
    auto typed = Typed();
    auto save = std::async(std::launch::async, [&] { return typed->Save(); });
    EXPECT_TRUE(testsupport::StillWaiting(save, other));
    other.Release();
    EXPECT_TRUE(save.get());
    EXPECT_EQ(Codes(), "1 0000000002|2 0000000003|3 0000000004|");
}

}  // namespace
}  // namespace issuetest
