// A server account's open supply read in ranges of the requisition lines, each on a session of its
// own, gives every item the sum one pass gives it.
#include <gtest/gtest.h>

#include <string>

#include "balance/balance_fixture.h"
#include "db/procedures_balance.h"
#include "db/server_rows_aside.h"

namespace balancetest {
namespace {

class OpenSupplyRangesTest : public BalanceTest {
protected:
    void SetUp() override {
        if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account sums its lines itself";
        // 40 requisitions of 30 lines over a dozen pages, the fifth closed, every seventh line
        // closed; between them the lines that matter.
        Db().ExecuteScript(
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 40)"
            " INSERT INTO pu_appvouch (ID, cCode, cCloser) SELECT n, 'PR-2026-' || lpad(cast(n as text), 4, '0'),"
            " CASE WHEN n = 5 THEN '采购部 王芳' END FROM s;"
            // Written in order, between the others: fractions of two scales, an item spelled
            // otherwise later on; an item received past its quantity later on, its sum crossing
            // zero; one met in the last lines only, one on the closed requisition only.
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1200)"
            " INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity, iReceivedQTY, cbCloser)"
            " SELECT 1 + (n - 1) / 30, n, CASE WHEN v.k IS NULL THEN '0401' || lpad(cast(n % 23 as text), 3, '0')"
            " ELSE v.code END, CASE WHEN v.k IS NULL THEN n % 9 ELSE v.quantity END,"
            " CASE WHEN v.k IS NULL THEN n % 4 ELSE v.received END, CASE WHEN n % 7 = 0 THEN '采购部 王芳' END"
            " FROM s LEFT JOIN (VALUES (2, 'AL-6061-T6', 12.5, 0.25), (1150, 'al-6061-t6', 3.125, NULL),"
            "   (8, '圆钢 Φ20', 4, 0), (900, '圆钢 φ20', 1, 9.5), (1199, 'LATE-01', 0.001, NULL),"
            "   (130, 'CLOSED-01', 5, 0)) v(k, code, quantity, received) ON v.k = s.n ORDER BY n;"
            "ANALYZE pu_appvouchs");
    }

    // Every item's fold and sum, in the folds' order.
    std::string Shown(const std::string& source, const suite::Params& values) {
        return Column("select fold, cast(iwrkquantity as text) from " + source + " s order by fold", values);
    }
};

TEST_F(OpenSupplyRangesTest, TheRangesGiveEveryItemTheSumOfOnePass) {
    const std::string expected = Shown("(" + db::OpenSupplyPerItem({}, true) + ")", {});
    for (const char* item : {"al-6061-t6 15.375", "圆钢 φ20 -4.5", "late-01 0.001"})
        EXPECT_NE(expected.find(item), std::string::npos) << item << " in " << expected;
    EXPECT_EQ(expected.find("closed-01"), std::string::npos) << expected;
    for (int ranges : {2, 3}) {
        db::ServerRowsAside aside(Db(), db::OpenSupplyPerItemInRange(), {{"fold", "text"}, {"iwrkquantity", "numeric"}},
                                  {db::kOpenSupplyLinesTable, ranges});
        ASSERT_EQ(aside.RangeCount(), static_cast<std::size_t>(ranges));
        EXPECT_EQ(Shown(aside.Source(), aside.Values()), expected) << ranges << " ranges";
    }
}

}  // namespace
}  // namespace balancetest
