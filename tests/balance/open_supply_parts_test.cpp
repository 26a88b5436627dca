// A file account's open supply read in ranges of the requisition lines side by side gives what one
// pass over them gives: each item's place, spelling and sum.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "balance/balance_fixture.h"
#include "db/open_supply.h"
#include "db/open_supply_parts.h"
#include "db/procedures_balance.h"

namespace balancetest {
namespace {

class OpenSupplyPartsTest : public BalanceTest {
protected:
    void SetUp() override {
        if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server groups the lines itself";
        Db().Execute(
            "insert into pu_appvouch (ID, cCode, cCloser) values (1, "
            "'PR-2026-0001', null),"
            " (2, 'PR-2026-0002', '采购部 王芳'), (3, 'PR-2026-0003', "
            "''), (4, 'PR-2026-0004', null)");
    }

    // Every item's place, spelling and sum: "place code sum kind|...".
    static std::string Shown(const db::OpenSupply::Sums& sums) {
        std::string out;
        for (std::uint32_t place = 0; place < sums.codes.Size(); ++place) {
            const db::OpenSupply::Sum& sum = sums.byPlace[place];
            char value[40];
            if (sum.inexact)
                std::snprintf(value, sizeof value, "%.17g real", sum.approximate);
            else
                std::snprintf(value, sizeof value, "%lld whole", sum.whole);
            out += (out.empty() ? "" : "|") + std::to_string(place) + ' ' + sums.codes.Spelled(place) + ' ' + value;
        }
        return out;
    }

    // One pass on the summary's own connection.
    std::string OnePass() { return Shown(db::OpenSupply(Db(), false).Take()); }

    std::optional<db::OpenSupply::Sums> InParts(int parts) {
        return db::SumsInParts(Db(), db::OpenLineReadsOf(Db()), Db().ConnectionString(), parts);
    }

    // The lines read through the index of the lines not closed, ranged by requisition, or as an
    // account without it reads them, ranged by row id.
    void Indexed(bool indexed) {
        if (indexed)
            db::CreateOpenLinesIndex(Db());
        else
            Db().Execute("drop index if exists IX_pu_appvouchs_open");
    }
};

// Lines of twelve row ids in two to five ranges: items met in several ranges, first met in a later
// one, spelled otherwise there, stored out of their requisitions' order across ranges, and lines a
// range must leave out (a closed line, a closed requisition's, a line of no requisition).
TEST_F(OpenSupplyPartsTest, WholeSumsInRangesAreWhatOnePassGives) {
    Db().Execute(
        "insert into pu_appvouchs (ID, AutoID, cInvCode, fQuantity, "
        "iReceivedQTY, cbCloser) values"
        " (1, 101, '0401001', 120, 20, null), (1, 102, 'AL-6061-T6', 35, null, "
        "null),"
        " (2, 103, '0401001', 999, 0, null), (3, 104, '0401002', null, 4, ''),"
        " (3, 105, 'al-6061-t6', 12, 2, null), (3, 106, '0401001', 7, 0, '采购部 "
        "王芳'),"
        " (9, 107, '0401003', 5, 0, null), (4, 108, '0401004', 40, 0, null),"
        " (1, 109, '0401001', -30, 0, null), (4, 110, '0401002', "
        "9223372036854775000, 0, null),"
        " (3, 111, '0401004', 2, 0, null), (4, 112, 'Al-6061-T6', 1, 1, null)");
    for (bool indexed : {true, false}) {
        Indexed(indexed);
        const std::string by = indexed ? ", by requisition" : ", by row id";
        const std::string expected = OnePass();
        EXPECT_EQ(expected,
                  "0 0401001 70 whole|1 AL-6061-T6 45 whole|2 0401002 "
                  "9223372036854774996 whole|3 0401004 42 whole")
            << by;
        for (int parts : {2, 3, 5}) {
            const std::optional<db::OpenSupply::Sums> sums = InParts(parts);
            ASSERT_TRUE(sums.has_value()) << parts << " ranges" << by;
            EXPECT_EQ(Shown(*sums), expected) << parts << " ranges" << by;
            EXPECT_EQ(Shown(db::OpenSupply(Db(), true, parts).Take()), expected) << parts << " ranges, aside" << by;
        }
    }
}

// The first range adds its lines as one pass does, fractions too; where a later range's lines could
// add up otherwise than one pass adds them (a fraction, a sum that could pass the 64-bit range on
// the way), the ranges give none and the sums read aside are one pass's still (the engine's
// fractions added in order, an overflow on the way failing the read).
TEST_F(OpenSupplyPartsTest, RangesGiveWayWhereOnlyOnePassTells) {
    struct Case {
        const char* what;
        const char* lines;  // row ids 1 to 3 the first of two ranges
        bool inRanges;
        const char* expected;  // one pass; empty where it fails as the engine does,
                               // none: not told here
    };
    const Case cases[] = {
        {"fractions of an item met in the first range only",
         "(1, 1, '0401001', 2.5, 0.25, null), (1, 2, '0401001', 1e16, 0, null), "
         "(1, 3, '0401001', 0.5, 0, null),"
         " (1, 4, 'x', 3, 0, null), (1, 5, 'x', 4, 0, null)",
         true, "0 0401001 10000000000000002 real|1 x 7 whole"},
        {"a difference past the range in the first range",
         "(1, 1, '0401001', -9223372036854775800, 100, null), (1, 4, 'x', 0, 0, "
         "null)",
         true, "0 0401001 -9.2233720368547758e+18 real|1 x 0 whole"},
        {"a fraction after a large sum of the first range",
         "(1, 1, '0401001', 1e16, 0, null), (1, 2, 'x', 0, 0, null), (1, 3, 'x', "
         "0, 0, null),"
         " (1, 4, '0401001', 1.5, 0.5, null), (1, 5, '0401001', 1.5, 0.5, null), "
         "(1, 6, 'x', 0, 0, null)",
         false, "0 0401001 10000000000000000 real|1 x 0 whole"},
        {"whole lines after a fraction of the first range",
         "(1, 1, '0401001', 0.1, 0, null), (1, 2, '0401001', 0.2, 0, null), (1, "
         "4, '0401001', 1, 0, null)",
         false, "0 0401001 1.3 real"},
        {"a quantity received as a fraction", "(1, 1, '0401001', 3, 0, null), (1, 4, '0401001', 3, 0.25, null)", false,
         "0 0401001 5.75 real"},
        {"a whole sum past the range on the way, back within it at the end",
         "(1, 1, '0401001', 9223372036854775800, 0, null), (1, 2, 'x', 0, 0, "
         "null),"
         " (1, 4, '0401001', 100, 0, null), (1, 5, '0401001', -100, 0, null)",
         false, ""},
        {"a quantity typed with its unit, as the engine subtracts it",
         "(1, 1, '0401001', '12 箱', 0, null), (1, 4, 'x', 0, 0, null)", true, "0 0401001 12 whole|1 x 0 whole"},
    };
    for (bool indexed : {true, false}) {
        Indexed(indexed);
        for (const Case& c : cases) {
            const std::string what = c.what + std::string(indexed ? ", by requisition" : ", by row id");
            Db().Execute("delete from pu_appvouchs");
            Db().Execute(std::string("insert into pu_appvouchs (ID, AutoID, cInvCode, "
                                     "fQuantity, iReceivedQTY, cbCloser)"
                                     " values ") +
                         c.lines);
            // Two ranges of three row ids each, whatever ids the case's lines take; by requisition,
            // the first three row ids of requisition 1 and the next of requisition 3, both open.
            Db().Execute(
                "insert into pu_appvouchs (ID, AutoID, cbCloser) values (1, "
                "6, '采购部 王芳')"
                " on conflict do nothing");
            if (indexed) Db().Execute("update pu_appvouchs set ID = case when AutoID <= 3 then 1 else 3 end");
            const std::optional<db::OpenSupply::Sums> inRanges = InParts(2);
            EXPECT_EQ(inRanges.has_value(), c.inRanges) << what;
            if (!*c.expected) {
                EXPECT_THROW(OnePass(), suite::DbError) << what;
                EXPECT_THROW(db::OpenSupply(Db(), true, 2).Take(), suite::DbError) << what;
                continue;
            }
            EXPECT_EQ(OnePass(), c.expected) << what;
            if (inRanges) {
                EXPECT_EQ(Shown(*inRanges), c.expected) << what;
            }
            EXPECT_EQ(Shown(db::OpenSupply(Db(), true, 2).Take()), c.expected) << what;
        }
    }
}

}  // namespace
}  // namespace balancetest
