// The balance's database procedures: open supply and demand per user, and the spread of a plan
// line's occupied quantity over warehouses.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"
#include "db/open_supply.h"
#include "db/procedures_balance.h"

namespace balancetest {
namespace {

class ProceduresTest : public BalanceTest {
protected:
    // The open supply per item of `select` (cinvcode, iwrkquantity): each sum's value and storage
    // class, by item in lower case.
    std::string Sums(const std::string& select) {
        suite::FileEngineStatements storageClasses(Db());
        return Column("select lower(cinvcode) || ' ' || case typeof(iwrkquantity) when 'real' then"
                      " printf('%!.17g real', iwrkquantity) else iwrkquantity || ' ' || typeof(iwrkquantity) end from (" +
                      select + ") order by lower(cinvcode)");
    }
};

TEST_F(ProceduresTest, OpenRequisitionsAreSummedPerItemAndRequisitionForTheUserOnly) {
    Db().Execute("insert into qv_Tempin (cuser, cinvcode, cqgcode, iqgquantity) values ('demo', 'old', 'x', 1),"
                 " ('other', '0101001', 'y', 7)");
    StoreRequisition(Db(), 1, "R1", {{1, "0101001", "10", "4"}, {2, "0101001", "5", ""}, {3, "0101002", "8", "0", "关闭人"}});
    StoreRequisition(Db(), 2, "R2", {{4, "0101001", "9", "0"}}, "关闭人");
    db::qv_plenmorSum(Db(), "demo");
    EXPECT_EQ(Column("select cinvcode || ' ' || cqgcode || ' ' || iqgquantity || ' ' || irkquantity from qv_Tempin"
                     " where cuser = 'demo'"),
              "0101001 R1 15 4");
    EXPECT_EQ(Column("select count(*) from qv_Tempin where cuser = 'other'"), "1");
}

// The open supply made ready for the summary is what the engine's own grouping of the same lines
// gives, value and kind (whole sums stay whole, a fraction makes the sum a double), read on the
// summary's connection or aside on connections of their own, a part of the requisitions on each.
TEST_F(ProceduresTest, PreparedOpenSupplyIsTheGroupedSumOfTheOpenLines) {
    Db().Execute("insert into pu_appvouch (ID, cCode, cCloser) values (1, 'R1', null), (2, 'R2', '关闭人'), (3, 'R3', '')");
    Db().Execute("insert into pu_appvouchs (ID, AutoID, cInvCode, fQuantity, iReceivedQTY, cbCloser) values"
                 " (1, 1, '0101001', 10, 4, null), (3, 2, '0101001', 5, null, ''),"     // whole: 11
                 " (1, 3, '0101002', 0.1, 0, null), (3, 4, '0101002', 0.2, null, null),"  // doubles: 0.1 + 0.2
                 " (1, 5, 'a1', 7, 0.5, null), (3, 6, 'A1', 2, 0, null),"                // case apart: one item
                 " (1, 7, '0101003', 8, 0, '关闭人'), (2, 8, '0101003', 9, 0, null),"    // closed line, closed header
                 " (1, 9, null, 3, 0, null), (1, 10, '0201001', 4, 6, null),"            // no item; not selected
                 " (4, 12, '0101005', 1, 0, null),"                                      // no such requisition
                 " (1, 13, '0101006', 1e16, 0, null), (3, 14, '0101006', 1.5, 0.5, null),"
                 " (3, 15, '0101006', 1.5, 0.5, null),"  // added one by one: each 1.0 is lost to rounding
                 " (3, 11, '0101004', 9223372036854775807, 0, null)");                  // alone: no overflow
    Db().Execute("create temp table selected_items (cinvcode varchar collate nocase)");
    Db().Execute(
        "insert into temp.selected_items values ('0101001'), ('0101002'), ('a1'), ('0101003'), ('0101004'), ('0101005'),"
        " ('0101006')");
    const std::string items = "select cinvcode from temp.selected_items";
    const std::string expected = Sums(db::OpenSupplyPerItem(items));
    EXPECT_EQ(expected,
              "0101001 11 integer|0101002 0.30000000000000004 real|0101004 9223372036854775807 integer|"
              "0101006 10000000000000000.0 real|a1 8.5 real");
    for (bool aside : {false, true}) {
        db::OpenSupply supply(Db(), aside);
        EXPECT_EQ(Sums(supply.Prepare(items)), expected) << (aside ? "aside" : "on the connection");
    }
}

// Lines stored requisition by requisition are summed in one pass as they are stored, in the order
// the engine's join adds them: a line of a closed requisition, or of none, stored out of that
// order changes nothing, nor does an item's whole lines' order; an item's fractions stored out of
// it are added in the join's order still.
TEST_F(ProceduresTest, OpenSupplyOfLinesStoredByRequisitionIsAddedInTheJoinsOrder) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server sums exactly in any order";
    Db().Execute("insert into pu_appvouch (ID, cCode, cCloser) values (1, 'R1', null), (2, 'R2', '关闭人'), (3, 'R3', ''),"
                 " (4, 'R4', null)");
    Db().Execute("insert into pu_appvouchs (ID, AutoID, cInvCode, fQuantity, iReceivedQTY, cbCloser) values"
                 " (1, 1, 'X1', 1e16, 0, null), (1, 2, 'x1', 1.5, 0.5, null),"  // each 1.0 after 1e16 is lost
                 " (1, 3, 'y1', 0.1, 0, null), (2, 4, 'x1', 5, 0, null),"      // a closed requisition's
                 " (3, 5, 'X1', 1.5, 0.5, ''), (3, 6, 'Y1', 0.2, 0, null),"
                 " (2, 7, 'z1', 1, 0, null), (9, 8, 'z1', 2, 0, null),"          // closed, and of none
                 " (3, 9, 'w1', 4, 1, null), (3, 10, 'w1', 2, 0, '关闭人')");      // whole; a closed line
    const char* inOrder = "w1 3 integer|x1 10000000000000000.0 real|y1 0.30000000000000004 real";
    struct Case {
        const char* what;
        const char* change;
        const char* expected;
    };
    const Case cases[] = {
        {"stored by requisition", "", inOrder},
        {"an item's whole lines out of that order",
         "update pu_appvouchs set ID = case AutoID when 9 then 4 else ID end, cbCloser = null where AutoID in (9, 10)",
         "w1 5 integer|x1 10000000000000000.0 real|y1 0.30000000000000004 real"},
        // Added in stored order, the two 1.0 would come before 1e16 and be kept.
        {"an open line stored before its requisition's", "update pu_appvouchs set ID = 4 where AutoID = 1",
         "w1 5 integer|x1 10000000000000002.0 real|y1 0.30000000000000004 real"},
    };
    for (const Case& c : cases) {
        if (*c.change) Db().Execute(c.change);
        ASSERT_EQ(Sums(db::OpenSupplyPerItem()), c.expected) << c.what;
        // Through the index of the lines not closed, and as an account without it reads them.
        for (bool indexed : {true, false}) {
            if (indexed)
                db::CreateOpenLinesIndex(Db());
            else
                Db().Execute("drop index IX_pu_appvouchs_open");
            for (bool aside : {false, true}) {
                db::OpenSupply supply(Db(), aside);
                EXPECT_EQ(Sums(supply.Prepare({})), c.expected)
                    << c.what << (aside ? ", aside" : ", on the connection") << (indexed ? "" : ", without the index");
            }
        }
    }
}

TEST_F(ProceduresTest, OpenDemandCountsBalancedOpenPlanLinesOnly) {
    Store({1, "P001", {{11, "0101001", "10"}, {12, "0101001", "20"}, {13, "0101001", "40"}, {14, "0101002", "5"}}});
    Store({2, "P002", {{21, "0101001", "80"}}});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess', foutquantity = 3 where autoid in (11, 21)");
    Db().Execute("update qv_MaterialAppVouchs set cpcode = '0000000001', cbcloser = '关闭人' where autoid = 13");
    Db().Execute("update qv_MaterialAppVouchs set cpcode = '0000000001' where autoid = 14");
    Db().Execute("update qv_MaterialAppVouch set ccloser = '关闭人' where id = 2");
    db::qv_plenmorSumW(Db(), "demo");
    EXPECT_EQ(Column("select cinvcode || ' ' || ipfquantity || ' ' || ickquantity from qv_Tempout where cuser = 'demo'"
                     " order by cinvcode"),
              "0101001 10 3|0101002 5 0");
}

TEST_F(ProceduresTest, OccupiedQuantityIsSpreadOverTheListedWarehouses) {
    // 六角螺栓: 300 in 01, 2500 in 02. Line 99, balanced and open, occupies 200 of 01 already;
    // line 98 is closed and no longer counts.
    Store({1, "P001", {{11, "0201001", "1"}, {98, "0201001", "1"}, {99, "0201001", "1"}}});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess' where autoid in (11, 98, 99)");
    Db().Execute("update qv_MaterialAppVouchs set cbcloser = '关闭人' where autoid = 98");
    Db().Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity) values"
                 " (99, '01', '0201001', 200), (98, '01', '0201001', 100), (11, '03', '0201001', 5)");
    struct Case {
        const char* quantity;
        const char* warehouses;
        const char* rows;  // warehouse:quantity of line 11
    };
    const Case cases[] = {
        {"150", "01,02", "01:100|02:50"},  {"80", "01, 02", "01:80"},     {"3000", "02", "02:3000"},
        {"150", "", ""},                   {"0", "01", ""},               {"-5", "01", ""},
        {"150", "01,01,02", "01:100|02:50"},
    };
    for (const Case& c : cases) {
        db::P_WD_XJ_WHdetail(Db(), "0201001", 11, suite::Decimal::FromText(c.quantity), c.warehouses);
        EXPECT_EQ(Column("select cwhcode || ':' || iquantity from qv_materialappvouchs_detail where qvautoid = 11"
                         " order by cwhcode"),
                  c.rows)
            << c.quantity << " over " << c.warehouses;
    }
    EXPECT_EQ(Column("select count(*) from qv_materialappvouchs_detail where qvautoid in (98, 99)"), "2");
}

}  // namespace
}  // namespace balancetest
