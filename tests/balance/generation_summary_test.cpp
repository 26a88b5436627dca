// Requisitions from marked subtotal rows (option 7205 on): one line per item for its summed
// quantity, tied to every plan line of the item, requisitions filled up to option 7217.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"

namespace balancetest {
namespace {

// Lines of the type outside the balance (办公耗用) are purchased in full: their quantities reach
// the requisitions unchanged.
class SummaryModeTest : public BalanceTest {
protected:
    void StoreOfficePlan() {
        Store({1, "P001",
               {{11, "0202002", "3", "2026-12-20"}, {12, "0202002", "5", "2026-12-22"}, {13, "0301002", "4"}},
               "0101", "03"});
    }
};

TEST_F(SummaryModeTest, AMarkedItemBecomesOneLineForEveryPlanLineOfTheItem) {
    StoreOfficePlan();
    Load();
    MarkSubtotal("0202002");
    ExpectDone("0000000001");
    Generate();

    EXPECT_EQ(Column("select iVTid, ID, cCode, dDate, cBusType, cMaker, IsWfControlled, iverifystateex, cMakeTime"
                     " from pu_appvouch"),
              "7 1 0000000001 2026-12-14 普通采购 演示用户 0 0 2026-12-14 09:30:00");
    EXPECT_EQ(Column("select cDepCode, cPersonCode, cPTCode, cDefine1 from pu_appvouch"), "NULL NULL NULL NULL");
    EXPECT_EQ(Column("select ID, AutoID, cInvCode, fQuantity, iPerTaxRate, dRequirDate, dArriveDate, fnum, cexch_name,"
                     " iexchrate, cpersoncodeexec, cdepcodeexec, cunitid, bTaxCost from pu_appvouchs"),
              "1 1 0202002 8 13 2026-12-20 2026-12-20 0 人民币 1 005 NULL NULL 1");
    EXPECT_EQ(Column("select autoid, cpcode, cpautoid, cmakevouchperson, cmakevouchdate from qv_MaterialAppVouchs"
                     " order by autoid"),
              "11 0000000001 1 演示用户 2026-12-14 09:30:00|12 0000000001 1 演示用户 2026-12-14 09:30:00"
              "|13 NULL NULL NULL NULL");
    // The log names the item and its plan lines, the lower row's first.
    EXPECT_EQ(Column("select cmaketime, cmaker, cpcode, cpautoid, csourcekey1, csourcekey2, cquantity"
                     " from qv_makepuVouch"),
              "2026-12-14 09:30:00 演示用户 0000000001 1 0202002 12-11 8");
    EXPECT_EQ(Column("select cNumber from VoucherHistory where CardNumber = '27' and cContent is null"), "1");
    const int sub = SubtotalOf("0202002");
    EXPECT_EQ(At(sub, "cbs"), "t");
    EXPECT_EQ(At(sub, "selcol"), "");
    EXPECT_EQ(At(SubtotalOf("0301002"), "cbs"), "");
}

// An item's requisition line stands for all its plan lines, and each plan line keeps what the
// balance gave it of that line: the stock covers the first lines first, and a line it covers
// keeps a share of nothing.
TEST_F(SummaryModeTest, EachPlanLineKeepsWhatTheBalanceGaveItOfTheItemsLine) {
    const std::string drill = "6901234500017";
    Db().Execute("insert into inventory (cinvcode, cinvname) values (?, '硬质合金麻花钻头十二毫米直柄加长型')", {drill});
    struct Case {
        const char* stock;
        std::vector<const char*> approved;  // the plan lines 11, 12, …
        const char* line;                   // the requisition line's quantity
        const char* shares;                 // plan line, requisition line, share
    };
    const Case cases[] = {{"30", {"20", "30"}, "20", "11 1 0|12 1 20"},
                          {"0", {"18", "36", "24"}, "78", "11 1 18|12 1 36|13 1 24"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch; delete from pu_appvouch;"
                           " delete from pu_appvouchs; delete from VoucherHistory; delete from qv_pushare;");
        ClearStock(drill);
        SetStock(drill, "01", c.stock);
        Plan plan{1, "0000000007", {}};
        long long autoid = 11;
        for (const char* approved : c.approved) plan.lines.push_back({autoid++, drill, approved, "2026-12-20"});
        Store(plan);
        Load();
        MarkSubtotal(drill);
        ExpectDone("0000000001");
        Generate();
        EXPECT_EQ(Column("select AutoID, fQuantity from pu_appvouchs"), std::string("1 ") + c.line);
        EXPECT_EQ(Column("select qvautoid, cpautoid, iquantity from qv_pushare order by qvautoid"), c.shares);
    }
}

// A plan line balanced again, here with all of it in stock, keeps no share of a line it was
// given before.
TEST_F(SummaryModeTest, ALineBalancedAgainLeavesItsEarlierShare) {
    Store({1, "P001", {{11, "0101001", "10"}, {12, "0101001", "20"}}});
    Db().Execute("insert into qv_pushare (qvautoid, cpautoid, iquantity) values (11, 9, 4), (31, 9, 6)");
    Load();
    MarkSubtotal("0101001");
    ExpectNothingMade();
    Generate();
    EXPECT_EQ(Column("select qvautoid, cpautoid, iquantity from qv_pushare"), "31 9 6");
}

TEST_F(SummaryModeTest, TheNumberFollowsTheLastRecordedOne) {
    Db().Execute("insert into VoucherHistory (CardNumber, cContent, cNumber) values ('27', null, '15'),"
                 " ('27', 'other', '90')");
    StoreOfficePlan();
    Load();
    MarkSubtotal("0202002");
    ExpectDone("0000000016");
    Generate();
    EXPECT_EQ(Column("select cCode from pu_appvouch"), "0000000016");
    EXPECT_EQ(Column("select cNumber from VoucherHistory where CardNumber = '27' order by cContent is not null"),
              "16|90");
}

TEST_F(SummaryModeTest, AnItemWithNothingToBuyIsMarkedBalancedWithoutPurchase) {
    Store({1, "P001", {{11, "0101001", "10"}, {12, "0101001", "20"}}});
    Load();
    MarkSubtotal("0101001");
    ExpectNothingMade();
    Generate();
    EXPECT_EQ(Column("select count(*) from pu_appvouch"), "0");
    EXPECT_EQ(Column("select count(*) from pu_appvouchs"), "0");
    EXPECT_EQ(Column("select cpcode, cpautoid, iusecurrent from qv_MaterialAppVouchs order by autoid"),
              "bsuscess NULL 10|bsuscess NULL 20");
    EXPECT_EQ(Column("select cpcode, cpautoid, cquantity from qv_makepuVouch"),
              "bsuscess NULL 0");
    EXPECT_EQ(Column("select count(*) from VoucherHistory where CardNumber = '27'"), "0");
}

TEST_F(SummaryModeTest, LinesPerRequisitionGroupItemsInListOrder) {
    struct Case {
        const char* option;
        const char* linesPerRequisition;  // the requisitions' line counts, in code order
        const char* codes;                // as the run names them; nullptr: refused
    };
    const char* three = "0000000001,0000000002,0000000003";
    const Case cases[] = {{"2", "2|1", "0000000001,0000000002"},
                          {"200", "3", "0000000001"},
                          {"0", "1|1|1", three},
                          {"", "1|1|1", three},
                          // An option that is no number is refused, never read as 0: nothing is made.
                          {"abc", "", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Db().ExecuteScript(
            "delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch; delete from pu_appvouch;"
            " delete from pu_appvouchs; delete from VoucherHistory; delete from qv_makepuVouch;");
        SetOption("7217", c.option);
        Store({1, "P001", {{11, "0202002", "3"}, {12, "0301001", "4"}, {13, "0301002", "5"}}, "0101", "03"});
        Load();
        for (const char* inv : {"0202002", "0301001", "0301002"}) MarkSubtotal(inv);
        if (c.codes)
            ExpectDone(c.codes);
        else
            ui().ExpectNotice("请购单生成失败,请检查第2记录!\n生成请购单时每张请购单记录数[abc]不是数字", "提示");
        Generate();
        EXPECT_EQ(Column("select count(*) from pu_appvouch a join pu_appvouchs b on b.ID = a.ID"
                         " group by a.cCode order by a.cCode"),
                  c.linesPerRequisition);
        if (!c.codes) continue;
        EXPECT_EQ(Column("select a.cCode || ':' || b.cInvCode from pu_appvouch a join pu_appvouchs b on b.ID = a.ID"
                         " order by b.AutoID")
                      .substr(0, 18),
                  "0000000001:0202002");
    }
}

TEST_F(SummaryModeTest, TheRequisitionDepartmentOptionCarriesTheOpeningItemsPersonAndItems) {
    SetOption("7209", "03");
    SetOption("7217", "2");
    StoreOfficePlan();
    Store({2, "P002", {{21, "0301001", "2"}}, "0102", "03", "2026-12-10", true, "002"});
    Db().Execute("update qv_MaterialAppVouch set cdefine1 = 'A1', cdefine10 = 'B1' where id = 1");
    Db().Execute("update qv_MaterialAppVouch set cdefine1 = 'Z9' where id = 2");
    Load();
    for (const char* inv : {"0202002", "0301001", "0301002"}) MarkSubtotal(inv);
    ExpectDone("0000000001,0000000002");
    Generate();
    // An empty date item is no date, as in detail mode.
    EXPECT_EQ(Column("select cCode, cDepCode, cPersonCode, cDefine1, cDefine10, cDefine4, cDefine6"
                     " from pu_appvouch order by cCode"),
              "0000000001 03 001 A1 B1 NULL NULL|0000000002 03 001 A1 B1 NULL NULL");
}

TEST_F(SummaryModeTest, DemandDepartmentsAreGatheredUpwardIntoTheNamedLineItem) {
    SetOption("7237", "cDefine28");
    Store({1, "P001", {{11, "0202002", "1", "2026-12-20"}}, "0101", "03"});
    Store({2, "P002", {{21, "0202002", "1", "2026-12-21"}}, "0102", "03"});
    Store({3, "P003", {{31, "0202002", "1", "2026-12-22"}}, "0101", "03"});
    Load();
    MarkSubtotal("0202002");
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select cDefine28 from pu_appvouchs"), "机加车间,装配车间");
}

TEST_F(SummaryModeTest, TheShortLineOfVersion8710LeavesOutCurrencyProjectAndDemandDepartments) {
    SetOption("7237", "cDefine28");
    Db().Execute("update hxsystem.ky_version set iver = '8710'");
    StoreOfficePlan();
    Load();
    MarkSubtotal("0202002");
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select cexch_name, iexchrate, citemcode, cDefine28, fQuantity from pu_appvouchs"),
              "NULL NULL NULL NULL 8");
}

TEST_F(SummaryModeTest, TheUnitFollowsTheItemsPurchaseUnitWhenItHasAConversionRate) {
    // 角钢 counts in 米 and is stocked in 根 of 6 米: need 50 less nothing on hand above safety.
    SetOption("7201", "1");
    ClearStock("0101003");
    Store({1, "P001", {{11, "0101003", "50"}}});
    Load();
    ASSERT_EQ(At(SubtotalOf("0101003"), "tziquantity"), "114");  // 50 + 60 safety, up to a multiple of 6
    MarkSubtotal("0101003");
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select fQuantity, fnum, cunitid from pu_appvouchs"), "114 19 0302");
}

TEST_F(SummaryModeTest, QuantitiesAreWrittenWithTheAccountsDecimals) {
    struct Case {
        const char* decimals;
        const char* written;
        const char* code;  // the numbering goes on from case to case
    };
    for (const Case& c : {Case{"2", "12.35", "0000000001"}, Case{"0", "12", "0000000002"},
                          Case{"8", "12.3456", "0000000003"}}) {
        SCOPED_TRACE(c.decimals);
        Db().ExecuteScript("delete from qv_MaterialAppVouchs; delete from qv_MaterialAppVouch; delete from pu_appvouch;"
                           " delete from pu_appvouchs;");
        SetOption("19", c.decimals, "AA");
        Store({1, "P001", {{11, "0202002", "12.3456"}}, "0101", "03"});
        Load();
        MarkSubtotal("0202002");
        ExpectDone(c.code);
        Generate();
        EXPECT_EQ(Column("select fQuantity from pu_appvouchs"), c.written);
    }
}

// Each plan line's share is the figure the balance gave it, never the text the list shows: a
// column formatted to whole numbers (12.3456 shown as 12) changes no share and no line.
TEST_F(SummaryModeTest, ASharesFigureDoesNotFollowTheListsFormat) {
    SetOption("19", "6", "AA");
    Store({1, "P001", {{11, "0202002", "12.3456"}, {12, "0202002", "2.5"}}, "0101", "03"});
    Load();
    for (const char* key : {"puiquantity", "tziquantity"}) list.SetColumnFormat(key, "0");
    ASSERT_EQ(list.ShownText(RowOf(11), list.ColIndex("tziquantity")), "12");
    MarkSubtotal("0202002");
    ExpectDone("0000000001");
    Generate();
    EXPECT_EQ(Column("select fQuantity from pu_appvouchs"), "14.8456");
    EXPECT_EQ(Column("select qvautoid, iquantity from qv_pushare order by qvautoid"), "11 12.3456|12 2.5");
}

}  // namespace
}  // namespace balancetest
