// Requisitions from marked plan rows (option 7205 off): one line per plan line, requisitions
// filled in list order up to option 7217, opened by the first row that has a quantity.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"
#include "balance/balance_support.h"

namespace balancetest {
namespace {

// Generates requisitions from single marked plan rows and checks what a run leaves in the database
// and on the list. A test stores plans, calls Load so the list holds the balance, marks rows by
// plan line, announces the expected closing message and only then calls Generate. The results are
// read back with Column, which joins columns with a blank and rows with a bar. Changes to options,
// plans or the version come before Load, so the run starts from a list that already reflects them.
class DetailModeTest : public BalanceTest {
protected:
    // Set before the test body runs, because the options are read at every load.
    DetailModeTest() { SetOption("7205", "0"); }
};

TEST_F(DetailModeTest, RowsWithoutQuantityNeitherOpenNorFillARequisition) {
    SetOption("7217", "3");
    Store({1, "P001", {{11, "0101001", "2"}, {13, "0202002", "3"}, {14, "0301002", "4"}}, "0101", "03"});
    Store({2, "P002", {{21, "0101002", "10"}}, "0102", "01"});  // 钢板 is in stock: nothing to buy
    Load();
    for (long long autoid : {11, 21, 13, 14}) MarkRow(autoid);
    ExpectDone("0000000001");
    Generate();

    EXPECT_EQ(Column("select cCode, cDepCode, cPersonCode from pu_appvouch"),
              "0000000001 0101 001");
    EXPECT_EQ(Column("select AutoID, cInvCode, fQuantity from pu_appvouchs order by AutoID"),
              "1 0101001 2|2 0202002 3|3 0301002 4");
    // A line with nothing to buy is still marked as handled: it gets the text bsuscess in place of
    // a code, and no requisition line key.
    EXPECT_EQ(Column("select autoid, cpcode, cpautoid from qv_MaterialAppVouchs order by autoid"),
              "11 0000000001 1|13 0000000001 2|14 0000000001 3|21 bsuscess NULL");
    // Each line's requisition line is its own share; the line with nothing to buy keeps none.
    EXPECT_EQ(Column("select qvautoid, cpautoid, iquantity from qv_pushare order by qvautoid"), "11 1 2|13 2 3|14 3 4");
    // The log has no key: its rows read in the order written, on either engine.
    EXPECT_EQ(Column("select cpcode, cpautoid, csourcekey1, csourcekey2, cquantity from qv_makepuVouch"),
              "0000000001 1 P001 11 2|bsuscess NULL P002 21 0|0000000001 2 P001 13 3|0000000001 3 P001 14 4");
    EXPECT_EQ(Column("select cNumber from VoucherHistory where CardNumber = '27'"), "1");
    for (long long autoid : {11, 21, 13, 14}) {
        EXPECT_EQ(At(RowOf(autoid), "cbs"), "t");
        EXPECT_EQ(At(RowOf(autoid), "selcol"), "");
    }
}

TEST_F(DetailModeTest, TheFirstRowWithAQuantityOpensTheRequisitionWithItsDepartment) {
    Store({1, "P001", {{11, "0101001", "10"}}, "0102", "01"});  // in stock: nothing to buy
    Store({2, "P002", {{21, "0101002", "2"}}, "0101", "03", "2026-12-10", true, "003"});
    Store({3, "P003", {{31, "0202002", "2"}}, "02", "03"});
    // Only the second plan gets a cdefine1, so D1 in the header proves which plan opened the
    // requisition.
    Db().Execute("update qv_MaterialAppVouch set cdefine1 = 'D1', cdefine5 = null, cdefine4 = null where id = 2");
    Load();
    for (long long autoid : {11, 21, 31}) MarkRow(autoid);
    ExpectDone("0000000001");
    Generate();
    // The number item is left empty: a blank on the embedded engine, no value on the server.
    EXPECT_EQ(Column("select cDepCode, cPersonCode, cDefine1, '[' || coalesce(CAST(cDefine5 AS text), '') || ']',"
                     " cDefine4 from pu_appvouch"),
              "0101 003 D1 [] NULL");
    EXPECT_EQ(Column("select count(*) from pu_appvouchs"), "2");
}

TEST_F(DetailModeTest, AnOpeningRowWithoutDepartmentGivesAHeaderWithoutOne) {
    Store({1, "P001", {{11, "0101001", "2"}}, "", "03"});
    Store({2, "P002", {{21, "0202002", "2"}}, "0101", "03"});
    // Both plans carry D1, so the NULL expected in the header means the item was left out along
    // with the department and person, not that there was none to copy. The second row's department
    // 0101 does not fill the gap either.
    Db().Execute("update qv_MaterialAppVouch set cdefine1 = 'D1'");
    Load();
    MarkRow(11);
    MarkRow(21);
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select cDepCode, cPersonCode, cDefine1 from pu_appvouch"),
              "NULL NULL NULL");
}

TEST_F(DetailModeTest, TheLineCarriesThePlanLinesOwnItems) {
    // Option 7237 names the requisition line column that receives the demand department, here the
    // name of department 0101.
    SetOption("7237", "cDefine28");
    Store({1, "P001", {{11, "0202002", "2"}}, "0101", "03"});
    Db().Execute("update qv_MaterialAppVouchs set cfree1 = 'F1', cdefine22 = 'U22', cdefine33 = 'U33', cdefine37 = "
                 "'2026-12-31', citem_class = '00', citemcode = '001', cname = '厂房改造工程'");
    Db().Execute("update qv_MaterialAppVouch set citem_class = '00', citemcode = '001', cname = '厂房改造工程'");
    Load();
    MarkRow(11);
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select cfree1, cDefine22, cDefine33, cDefine36, cDefine37, citem_class, citemcode, citemname,"
                     " cDefine28, cexch_name from pu_appvouchs"),
              "F1 U22 U33 NULL 2026-12-31 00 001 厂房改造工程 机加车间 人民币");
}

TEST_F(DetailModeTest, TheShortLineOfVersion8710KeepsItemsProjectAndDemandDepartment) {
    SetOption("7237", "cDefine28");
    Db().Execute("update hxsystem.ky_version set iver = '8710'");
    Store({1, "P001", {{11, "0202002", "2"}}, "0101", "03"});
    Db().Execute("update qv_MaterialAppVouchs set cfree1 = 'F1'");
    // The project is set on the plan header alone, unlike the test above, which sets it on the
    // plan line too; the requisition line still has to show 001.
    Db().Execute("update qv_MaterialAppVouch set citem_class = '00', citemcode = '001', cname = '厂房改造工程'");
    Load();
    MarkRow(11);
    ExpectDone("0000000001");
    Generate();
    // Only currency and rate are missing from the short line here. In summary mode the same
    // version also drops the project and the demand departments.
    EXPECT_EQ(Column("select cexch_name, iexchrate, cfree1, citemcode, cDefine28 from pu_appvouchs"),
              "NULL NULL F1 001 机加车间");
}

// All 250 rows are of one item and still give 250 lines, since this mode never sums by item. With
// 200 lines allowed, the first requisition takes 200 and the second the remaining 50.
TEST_F(DetailModeTest, ManyRowsFillConsecutiveRequisitions) {
    SetOption("7217", "200");
    std::vector<PlanLine> lines;
    for (long long i = 1; i <= 250; ++i) lines.push_back({i, "0202002", "1", "2026-12-20"});
    Store({1, "P001", lines, "0101", "03"});
    Load();
    for (long long i = 1; i <= 250; ++i) MarkRow(i);
    ExpectDone("0000000001,0000000002");
    Generate();
    EXPECT_EQ(Column("select a.cCode || ':' || count(*) from pu_appvouch a join pu_appvouchs b on b.ID = a.ID"
                     " group by a.cCode order by a.cCode"),
              "0000000001:200|0000000002:50");
    EXPECT_EQ(Column("select cNumber from VoucherHistory where CardNumber = '27'"), "2");
}

TEST_F(DetailModeTest, AMarkedSubtotalRowFailsTheRun) {
    Store({1, "P001", {{11, "0202002", "2"}}, "0101", "03"});
    Load();
    MarkRow(11);
    // The mark is set by list row, as MarkRow looks a row up by its plan line. Row 2 holds the
    // item code with the subtotal suffix, which matches no item, and that text appears in the
    // message.
    balance::SetCell(list, SubtotalOf("0202002"), "selcol", "Y");
    ui().ExpectNotice("请购单生成失败,请检查第2记录!\n存货[0202002小计]不存在", "提示");
    Generate();
    // Row 1 was valid, yet it leaves nothing behind: one bad row undoes the whole run.
    EXPECT_EQ(Column("select count(*) from pu_appvouchs"), "0");
    EXPECT_EQ(Column("select cpcode from qv_MaterialAppVouchs"), "NULL");
}

}  // namespace
}  // namespace balancetest
