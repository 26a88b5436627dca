/*
 * Checks what a purchase requisition generated from a plan allows once it is saved, and what
 * happens to the plan when it shrinks or goes away. Each test edits or deletes the requisition
 * through the host window opened in SetUp, expects either success or one refusal text, and then
 * reads the plan lines through Links to see whether they were released or left as they were.
 */
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "suite/services/data_rights.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// Requisition PR0001 (id 1, template card "27") was generated for plan lines 121 and 122 (its
// lines 621 and 622); 123 needed no purchase. Each plan line occupies stock in warehouse 01.
struct PurchaseRequisitionTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "P12"}, {{121, "0101001", "10"}, {122, "0101002", "8"}, {123, "0201001", "6", "bsuscess"}});
        Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 3, ctwhcode = '原材料库', cmakevouchperson = '演示用户',"
                     " cmakevouchdate = '2026-12-05 10:00:00'");
        Db().Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity)"
                     " select autoid, '01', cinvcode, 3 from qv_MaterialAppVouchs");
        using testsupport::DocumentLine;
        testsupport::DocumentBuilder(Db(), testsupport::kPurchaseRequisition)
            .Id(1)
            .Set("iVTid", 7LL)
            .Code("PR0001")
            .Date("2026-12-05")
            .Line(DocumentLine(621).Item("0101001").Quantity("10"))
            .Line(DocumentLine(622).Item("0101002").Quantity("8"))
            .Insert();
        window = Window(Kind::PurchaseRequisition);
        ASSERT_TRUE(window->Open(1));
    }
    // Joins five link columns of a plan line and its count of stock rows with commas. A linked
    // line reads PR0001,621,3,原材料库,演示用户,1 and a released one -,-,-,-,-,0, where a dash is an empty
    // column.
    std::string Links(long long line) {
        return LineValues(line, "cpcode, cpautoid, iusecurrent, ctwhcode, cmakevouchperson", ",") +
               "," + Value("select count(*) from qv_materialappvouchs_detail where qvautoid = ?", {line});
    }
    std::shared_ptr<suite::HostVoucherWindow> window;
};

TEST_F(PurchaseRequisitionTest, ItsCodeMayNotChange) {
    ASSERT_TRUE(window->Modify());
    window->ctlVoucher.SetHeaderText("ccode", "PR0009");
    SaveExpecting(*window, "此单据由Tavrel生单生成,不能修改单据号!");
    EXPECT_EQ(Value("select cCode from pu_appvouch"), "PR0001");
    // Other edits keep it saveable.
    window->ctlVoucher.SetHeaderText("ccode", "PR0001");
    window->ctlVoucher.SetHeaderText("cmemo", "备注");
    // The window is still in edit after the refusal, so putting the stored code back is enough to
    // save.
    EXPECT_TRUE(SaveExpecting(*window));
}

TEST_F(PurchaseRequisitionTest, ADeletedLineReleasesItsPlanLinesUnlessTheyWereUsed) {
    Db().Execute("update qv_MaterialAppVouchs set fkoutquantity = 1 where autoid = 121");
    ASSERT_TRUE(window->Modify());
    ASSERT_TRUE(window->DeleteLine(1));
    SaveExpecting(*window, "删除记录行对应的Tavrel单已进行后继处理,不能删除!");
    EXPECT_EQ(Links(121), "PR0001,621,3,原材料库,演示用户,1");

    ASSERT_TRUE(window->Open(1));
    ASSERT_TRUE(window->Modify());
    ASSERT_TRUE(window->DeleteLine(2));
    ASSERT_TRUE(SaveExpecting(*window));
    EXPECT_EQ(Links(122), "-,-,-,-,-,0");
    EXPECT_EQ(Links(121), "PR0001,621,3,原材料库,演示用户,1");
    EXPECT_EQ(Value("select count(*) from pu_appvouchs"), "1");
}

TEST_F(PurchaseRequisitionTest, DeletingItReleasesEveryPlanLineOnceNothingWasIssued) {
    // One used plan line is enough to keep the whole requisition, so 121 must keep its links as
    // well.
    Db().Execute("update qv_MaterialAppVouchs set foutquantity = 1 where autoid = 122");
    DeleteConfirmed(*window, "生成本单据的Tavrel单已进行处理,不能删除请购单!");
    EXPECT_EQ(Links(121), "PR0001,621,3,原材料库,演示用户,1");

    // Zero counts as nothing issued, so the same deletion now goes through.
    Db().Execute("update qv_MaterialAppVouchs set foutquantity = 0 where autoid = 122");
    ASSERT_TRUE(DeleteConfirmed(*window));
    EXPECT_EQ(Links(121), "-,-,-,-,-,0");
    EXPECT_EQ(Links(122), "-,-,-,-,-,0");
    // A line balanced without purchase is no part of it.
    EXPECT_EQ(Links(123), "bsuscess,-,3,原材料库,演示用户,1");
}

// With department rights on, a user who may not write the plans' department may neither delete the
// requisition nor one of its lines: either would release those plans' lines.
TEST_F(PurchaseRequisitionTest, ReleasingPlanLinesOfAnotherDepartmentIsRefused) {
    SetOption("7241", "1");
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    // This right covers department 02, which is not the department of plan P12.
    suite::GrantDataRight(Db(), "demo", "Department", "W", "02");
    ASSERT_TRUE(window->Modify());
    ASSERT_TRUE(window->DeleteLine(2));
    SaveExpecting(*window, "单据[P12]没有该部门的数据权限!");
    ASSERT_TRUE(window->Open(1));
    DeleteConfirmed(*window, "单据[P12]没有该部门的数据权限!");
    EXPECT_EQ(Links(121), "PR0001,621,3,原材料库,演示用户,1");
    EXPECT_EQ(Links(122), "PR0001,622,3,原材料库,演示用户,1");

    // 0101 is the plan's department; with it granted, the deletion refused above succeeds.
    suite::GrantDataRight(Db(), "demo", "Department", "W", "0101");
    ASSERT_TRUE(DeleteConfirmed(*window));
    EXPECT_EQ(Links(122), "-,-,-,-,-,0");
}

}  // namespace
}  // namespace issuetest
