// The stock, the open demand and the occupied quantity a file account's readers aside sum in one
// read of their rows are the rows the engine's grouped statements give: each sum's value and kind,
// the item's spelling, the items and their order. Where the engine's result could hang on what one
// read cannot know (the order it adds fractions in, which spelling it keeps), the read gives none
// and the grouped statement is read instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "balance/balance_fixture.h"
#include "balance/summary_statements.h"
#include "db/balance_read_indexes.h"
#include "db/item_sums.h"
#include "db/procedures_balance.h"

namespace balancetest {
namespace {

using Rows = std::vector<db::ItemRowsAside::Row>;

// The occupied quantity per item as the summary groups it without warehouses.
// The occupied quantities as the summary's statement groups them.
const std::string kGroupedOccupied = balance::OccupiedQuantities({});

// Serves three ends: the items a stock read sums for, the same list turned round by appending "
// desc" (so the order clause must stay last), and a stand-by statement where a test supplies its
// own rows.
constexpr const char* kItemsByCode = "select cinvcode from inventory order by cinvcode";

// Each test writes rows through this fixture, reads them once by the plain read and once by the
// grouped statement, and compares the two. Exact equality is checked on the rows themselves; RowOf
// only gives a readable form to set beside a figure worked out by hand.
class ItemSumsTest : public BalanceTest {
protected:
    ItemSumsTest() {
        // W-SCRAP alone has bmrp 0, so its stock must stay out of the sums. The code 0499999, used
        // by a stock row below, is absent here, which makes that row one of no item. AL-6061-T6 is
        // the code with letters, needed for the cases that differ only in upper and lower case.
        Db().ExecuteScript(
            "insert into warehouse (cwhcode, cwhname, bmrp) values ('W-NORTH', '北区原料库', 1),"
            " ('W-SOUTH', '南区原料库', 1), ('W-SCRAP', '废料库', 0);"
            "insert into inventory (cinvcode, cinvname) values ('0401001', '六角螺栓 M12x60'),"
            " ('0401002', '平垫圈 Φ12'), ('0401003', '弹簧垫圈 Φ12'), ('0401004', '不锈钢板 2mm'),"
            " ('0401005', '铜排 TMY-40x4'), ('0401006', '环氧底漆'), ('AL-6061-T6', '铝棒 Φ30');");
    }

    // The rows of a grouped statement but a row of no item, which gives no item figures.
    Rows Grouped(const std::string& select) {
        Rows rows = db::ItemRowsAside::ReadRows(Db(), select);
        // A missing code is held as something other than a string, and RowOf would throw on it.
        // Removing such rows keeps the others in their order, so a comparison with the result
        // still checks the order of the items.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const auto& row) { return !std::holds_alternative<std::string>(row.front()); }),
                   rows.end());
        return rows;
    }

    // An item's row as "code value kind ...", or "none".
    static std::string RowOf(const Rows& rows, const std::string& code) {
        for (const auto& row : rows) {
            // The spelling must match exactly: a row spelled al-6061-t6 is not found under
            // AL-6061-T6, so the expected text checks the kept spelling too.
            if (std::get<std::string>(row.front()) != code) continue;
            std::ostringstream out;
            out << code;
            for (size_t i = 1; i < row.size(); ++i) {
                // The kind is written out because 3 as a whole number and 3.0 as a real would both
                // print as 3. The stream shows six significant digits, so 0.1 + 0.2 reads 0.3
                // whatever its last bits; those are left to the comparison of whole rows.
                if (auto n = std::get_if<long long>(&row[i])) out << ' ' << *n << " whole";
                else if (auto d = std::get_if<double>(&row[i])) out << ' ' << *d << " real";
                else out << " NULL";
            }
            return out.str();
        }
        return "none";
    }

    // Quantities come as text so that a case chooses what is stored: "120" a whole number, "0.1" a
    // fraction, "" a NULL. A null wh stores a row of no warehouse. The available quantity the
    // cases expect is on hand - stopped + in - out, or 0 when stopFlag is 1.
    void AddStock(long long id, const char* wh, const char* inv, const char* onHand, const char* stopped = "0",
                  const char* in = "0", const char* out = "0", int stopFlag = 0) {
        auto value = [](const char* text) { return *text ? suite::Param(std::string(text)) : suite::Param(suite::Null{}); };
        Db().Execute("insert into CurrentStock (AutoID, cWhCode, cInvCode, iQuantity, fStopQuantity, fInQuantity,"
                     " fOutQuantity, bStopFlag, bGSPStop) values (?, ?, ?, cast(? as numeric), cast(? as numeric),"
                     " cast(? as numeric), cast(? as numeric), ?, 0)",
                     {id, wh ? suite::Param(std::string(wh)) : suite::Param(suite::Null{}), std::string(inv),
                      value(onHand), value(stopped), value(in), value(out), static_cast<long long>(stopFlag)});
    }
};

// The cases share one account and their rows pile up, so each is checked with all earlier rows
// present. Every case is read with the stock index and without it, with the items in both orders,
// and then once more through the reader aside.
TEST_F(ItemSumsTest, StockSummedAsStoredIsTheGroupedStock) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server groups its sums itself";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string whWhere;
        bool summed;         // read as stored, as an account without the stock index reads
        bool summedIndexed;  // read through that index, by item, warehouse and row
        const char* item;
        const char* expected;  // the item's row
    };
    // The order of the cases matters. A read gives all items or none, so once 0401005 has its
    // three fractions stored out of order, no later read as stored over all warehouses can
    // succeed. That case therefore comes after the others, and the one following it narrows the
    // warehouses.
    const Case cases[] = {
        {"whole quantities over two warehouses, one spelled in other letters; a warehouse outside MRP,"
         " a row of no item and one of no warehouse left out",
         [&] {
             // On hand gives 120 + 75 = 195. Available gives (120 - 20) + (75 + 30 - 5) = 200. The
             // 1000 in W-SCRAP and the 4 without a warehouse would show at once in either figure
             // if they were counted.
             AddStock(9001, "W-NORTH", "0401001", "120", "20");
             AddStock(9002, "w-south", "0401001", "75", "0", "30", "5");
             AddStock(9003, "W-SCRAP", "0401001", "1000");
             AddStock(9004, "W-NORTH", "0499999", "3");
             AddStock(9005, nullptr, "0401001", "4");
         },
         "", true, true, "0401001", "0401001 195 whole 200 whole"},
        {"an item's code in other letters than the item's", [&] { AddStock(9006, "W-NORTH", "al-6061-t6", "12"); },
         "", true, true, "AL-6061-T6", "AL-6061-T6 12 whole 12 whole"},
        {"a stopped row and quantities not given", [&] { AddStock(9007, "W-NORTH", "0401002", "", "", "", "", 1); }, "",
         true, true, "0401002", "0401002 NULL 0 whole"},
        {"two fractions", [&] {
             AddStock(9008, "W-NORTH", "0401003", "0.1");
             AddStock(9009, "W-SOUTH", "0401003", "0.2");
         },
         "", true, true, "0401003", "0401003 0.3 real 0.3 real"},
        {"three fractions stored in the warehouses' order", [&] {
             AddStock(9010, "W-NORTH", "0401004", "1e16");
             AddStock(9011, "W-SOUTH", "0401004", "1.5");
             AddStock(9012, "W-SOUTH", "0401004", "1.5");
         },
         "", true, true, "0401004", "0401004 1e+16 real 1e+16 real"},
        // Added in the order of their quantities, 0.1 + 0.2 + 0.3 would give 0.6000000000000001.
        {"three rows of one warehouse stored against their quantities' order, fractions in every quantity", [&] {
             // Available is 0.3 - 0.5 + 0.25 - 0.125 = -0.075 for this row, 0.2 for the next and 0
             // for the stopped one, together 0.125. The stopped row still counts on hand: 0.3 +
             // 0.2 + 0.1 = 0.6.
             AddStock(9016, "W-NORTH", "0401006", "0.3", "0.5", "0.25", "0.125");
             AddStock(9017, "W-NORTH", "0401006", "0.2");
             AddStock(9018, "W-NORTH", "0401006", "0.1", "0", "0", "0", 1);
         },
         "", true, true, "0401006", "0401006 0.6 real 0.125 real"},
        {"three fractions stored out of the warehouses' order", [&] {
             // Stored order meets W-SOUTH before W-NORTH, while the index yields W-NORTH first.
             // With three fractions the order of adding can change the last bits, so only the read
             // through the index may give a sum.
             AddStock(9013, "W-SOUTH", "0401005", "1.5");
             AddStock(9014, "W-SOUTH", "0401005", "1.5");
             AddStock(9015, "W-NORTH", "0401005", "1e16");
         },
         "", false, true, "0401005", "0401005 1e+16 real 1e+16 real"},
        {"the same under a warehouse condition that leaves one warehouse", [] {}, "cwhcode = 'W-SOUTH'", true, true,
         "0401005", "0401005 3 real 3 real"},
    };
    for (const Case& c : cases) {
        c.change();
        // Read after the change and before the index is dropped; the one result serves as the
        // measure for both passes.
        const Rows grouped = Grouped(balance::StockPerItem(c.whWhere, false, false));
        for (bool indexed : {true, false}) {
            // The pass through the index runs first, since this removes it; the end of the pass
            // creates it again for the next case.
            if (!indexed) Db().Execute("drop index IX_CurrentStock_sums");
            const std::string what = std::string(c.what) + (indexed ? ", through the index" : ", as stored");
            const balance::ItemFigures::PlainReads plain = balance::PlainFigureReads(Db(), c.whWhere, false);
            // The items read in their codes' order, and against it.
            for (const std::string& itemsRead : {std::string(kItemsByCode), std::string(kItemsByCode) + " desc"}) {
                Rows items;
                const std::optional<Rows> summed =
                    db::StockAsStored(Db(), itemsRead, plain.stockRows, plain.warehouses, &items);
                // Checked before the sums, because the items must be filled in even when the read
                // gives no sums.
                EXPECT_EQ(items, db::ItemRowsAside::ReadRows(Db(), itemsRead)) << "the items as read, whatever the sums";
                // A refusal is as much a result as a sum: giving rows where none are expected
                // fails here too.
                ASSERT_EQ(summed.has_value(), indexed ? c.summedIndexed : c.summed) << what << ", " << itemsRead;
                if (summed) {
                    EXPECT_EQ(*summed, grouped) << what << ", " << itemsRead;
                    EXPECT_EQ(RowOf(*summed, c.item), c.expected) << what;
                }
            }
            // Read aside, a read that gives none falls back on the grouped statement.
            db::ItemRowsAside aside(Db(), false, balance::StockPerItem(c.whWhere, false, false),
                                    [&](suite::Connection& conn) {
                                        return db::StockAsStored(conn, kItemsByCode, plain.stockRows, plain.warehouses);
                                    });
            ASSERT_TRUE(aside.Aside());
            // Runs also for the cases whose read gives none, where each row found can only have
            // come from the grouped statement.
            for (const auto& row : grouped) {
                std::string folded;
                const auto* found = aside.Find(db::FoldedCode(std::get<std::string>(row.front()), folded));
                ASSERT_NE(found, nullptr) << what;
                EXPECT_EQ(*found, row) << what;
            }
            if (!indexed) db::CreateBalanceReadIndexes(Db());
        }
    }
}

// The stock index holds each row's available quantity: its read takes it from there instead of
// working it out, and reads no stock row's record.
TEST_F(ItemSumsTest, TheStockIndexGivesTheAvailableQuantityAsStored) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server groups its sums itself";
    std::string program;
    // The second column of each explain row is the operation's name; joined by spaces, the names
    // can be searched as one text.
    Db().ReadRows("explain " + db::StockRowsRead(Db()), {}, nullptr,
                  [&](const suite::SqlRow& row) { program += std::string(row.Text(1)) + ' '; });
    EXPECT_EQ(program.find("Subtract"), std::string::npos) << program;
    // This operation puts off moving to the stock row until a column missing from the index is
    // asked for, whereas SeekRowid would go to the row itself.
    EXPECT_NE(program.find("DeferredSeek"), std::string::npos) << program;
    EXPECT_EQ(program.find(" SeekRowid"), std::string::npos) << program;
}

TEST_F(ItemSumsTest, AWholeStockSumThatOverflowsIsLeftToTheEngine) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server groups its sums itself";
    // The largest 64-bit whole number, so adding the 1 of the next row cannot be held. The read
    // must give none instead of a wrapped or rounded sum, and the grouped statement then raises
    // the engine's own error.
    AddStock(9001, "W-NORTH", "0401006", "9223372036854775807");
    AddStock(9002, "W-SOUTH", "0401006", "1");
    const balance::ItemFigures::PlainReads plain = balance::PlainFigureReads(Db(), "", false);
    EXPECT_FALSE(db::StockAsStored(Db(), kItemsByCode, plain.stockRows, plain.warehouses).has_value());
    EXPECT_THROW(Grouped(balance::StockPerItem("", false, false)), suite::DbError);
}

// One read yields two results, open demand and occupied quantity, each of which may be absent by
// itself. As with the stock, the changes pile up from case to case, so a later case depends on the
// lines as the earlier ones left them.
TEST_F(ItemSumsTest, OpenDemandAndOccupiedSummedAsStoredAreTheGroupedSums) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server groups its sums itself";
    Store({701, "JH2026-0701", {{70101, "0401001", "10"}, {70102, "0401001", "20"}, {70103, "0401001", "40"},
                                {70104, "0401002", "5"}, {70105, "0401003", "6"}}});
    Store({702, "JH2026-0702", {{70201, "0401001", "80"}}});
    struct Case {
        const char* what;
        const char* change;
        bool demandSummed, occupiedSummed;
        const char* item;
        const char* demand;    // the item's row
        const char* occupied;  // the item's row
    };
    // In the first case demand is 10 + 20 = 30, without the closed line's 40 and the closed plan's
    // 80. Occupied is 2 + 80 = 82: the closed plan's line still counts there, its usage of 95 held
    // to the 80 it lacks. In the fourth, demand is 6 + 20 = 26, as the line of 5 has an empty
    // cpcode and is not balanced.
    const Case cases[] = {
        {"balanced open lines; a closed line, unbalanced lines and a closed plan's line left out of the demand",
         "update qv_MaterialAppVouchs set cpcode = 'bsuscess', foutquantity = 3, iusecurrent = 2 where autoid = 70101;"
         "update qv_MaterialAppVouchs set cpcode = 'QG2026-0001' where autoid in (70102, 70201);"
         "update qv_MaterialAppVouchs set iusecurrent = 95 where autoid = 70201;"  // counts what it lacks, 80
         "update qv_MaterialAppVouchs set cpcode = 'QG2026-0001', cbcloser = '王建国' where autoid = 70103;"
         "update qv_MaterialAppVouchs set cpcode = '' where autoid = 70104;"
         "update qv_MaterialAppVouch set ccloser = '王建国' where id = 702;",
         true, true, "0401001", "0401001 30 whole 3 whole", "0401001 82 whole"},
        {"an item of no balanced line", "", true, true, "0401003", "none", "none"},
        {"no usage given on any line of an item", "update qv_MaterialAppVouchs set cpcode = 'bsuscess' where autoid = 70105",
         true, true, "0401003", "0401003 6 whole 0 whole", "0401003 0 whole"},
        {"more lines of an item", "update qv_MaterialAppVouchs set cinvcode = '0401003' where autoid = 70104;"
         "update qv_MaterialAppVouchs set cpcode = 'bsuscess', cinvcode = '0401003' where autoid = 70102",
         true, true, "0401003", "0401003 26 whole 0 whole", "0401003 0 whole"},
        {"an item's lines spelled in two ways", "update qv_MaterialAppVouchs set cinvcode = 'al-6061-t6' where autoid = 70102;"
         "update qv_MaterialAppVouchs set cinvcode = 'AL-6061-T6', cpcode = 'bsuscess' where autoid = 70105",
         false, false, "", "", ""},
        {"two fractions of an item", "update qv_MaterialAppVouchs set cinvcode = 'AL-6061-T6' where autoid = 70102;"
         "update qv_MaterialAppVouchs set pfiquantity = 0.1, iusecurrent = 0.0625 where autoid = 70102;"
         "update qv_MaterialAppVouchs set pfiquantity = 0.2, iusecurrent = 0.125 where autoid = 70105",
         true, true, "AL-6061-T6", "AL-6061-T6 0.3 real 0 whole", "AL-6061-T6 0.1875 real"},
        {"three fractions of an item, added in an order the engine's sort chooses",
         "update qv_MaterialAppVouchs set cinvcode = 'AL-6061-T6', cpcode = 'bsuscess', pfiquantity = 0.3,"
         " iusecurrent = 0.125 where autoid = 70101",
         false, false, "", "", ""},
    };
    for (const Case& c : cases) {
        if (*c.change) Db().ExecuteScript(c.change);
        // One item that cannot be summed withholds the whole result, not just its own row, which
        // is why the refused cases name no item.
        const auto [demand, occupied] = db::BalancedLinesAsStored(Db());
        ASSERT_EQ(demand.has_value(), c.demandSummed) << c.what;
        ASSERT_EQ(occupied.has_value(), c.occupiedSummed) << c.what;
        if (demand) {
            EXPECT_EQ(*demand, Grouped(db::OpenDemandPerItem())) << c.what;
            EXPECT_EQ(RowOf(*demand, c.item), c.demand) << c.what;
        }
        if (occupied) {
            EXPECT_EQ(*occupied, Grouped(kGroupedOccupied)) << c.what;
            EXPECT_EQ(RowOf(*occupied, c.item), c.occupied) << c.what;
        }
    }
}

// An item's row read aside is found by its folded code, whatever the case its row spells it in:
// the first row of a code where two spell it, none for a code no row has or a row without a code;
// among many codes, each its own.
TEST_F(ItemSumsTest, ARowReadAsideIsFoundByItsFoldedCode) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "a server account reads its sums aside itself";
    // The first two rows share a folded code, the fourth has no code at all and the fifth an empty
    // one, which is a code like any other.
    Rows given = {{std::string("AL-6061-T6"), 1LL}, {std::string("al-6061-T6"), 2LL}, {std::string("0401001"), 3LL},
                  {std::monostate{}, 4LL},           {std::string(""), 5LL},           {std::string("Φ12-铜排"), 6LL}};
    for (long long i = 0; i < 3000; ++i)
        given.push_back({std::string(i % 2 ? "M-" : "m-") + std::to_string(i), 100 + i});
    // The read hands over a copy of the rows, leaving the originals to compare with. As it does
    // give rows, the statement passed beside it is not needed for them.
    db::ItemRowsAside aside(Db(), false, kItemsByCode, [&](suite::Connection&) { return std::optional<Rows>(given); });
    ASSERT_TRUE(aside.Aside());
    const struct {
        const char* folded;
        long long expected;  // 0: none
    } cases[] = {{"al-6061-t6", 1}, {"0401001", 3}, {"", 5}, {"φ12-铜排", 0}, {"Φ12-铜排", 6},
                 {"0401009", 0},    {"m-0", 100},   {"m-2999", 3099}, {"m-3000", 0}};
    for (const auto& c : cases) {
        const auto* row = aside.Find(c.folded);
        // 0 can stand for a code not found because no given row holds it.
        EXPECT_EQ(row ? std::get<long long>((*row)[1]) : 0, c.expected) << c.folded;
    }
    std::string folded;
    // Starts after the six rows written by hand: one has no string to fold, and another would find
    // the earlier row of the same code instead of itself.
    for (size_t i = 6; i < given.size(); ++i) {
        const auto* row = aside.Find(db::FoldedCode(std::get<std::string>(given[i].front()), folded));
        ASSERT_NE(row, nullptr) << folded;
        EXPECT_EQ((*row)[1], given[i][1]) << folded;
    }
}

}  // namespace
}  // namespace balancetest
