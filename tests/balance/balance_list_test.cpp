// The balance list shown with its subtotal rows put in below each item's rows is the list the one
// statement (union and sort) gives, read in any number of parts: every cell, NULL or text, and
// every column's type, also where codes differ only in letter case or an item code is missing.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"
#include "balance/balance_list.h"
#include "balance/engine_subtotals.h"
#include "balance/item_subtotals.h"
#include "entry/module_state.h"
#include "entry/option_snapshot.h"
#include "suite/base/text.h"

namespace balancetest {
namespace {

class BalanceListTest : public BalanceTest {
protected:
    void StoreTrickyPlans() {
        Store({1, "P-B", {{11, "AC1", "5", "2026-12-20"}, {12, "ab1", "7", "2026-12-20"}, {13, "0101001", "2"}}});
        Store({2, "P-a", {{21, "AB1", "3", "2026-12-20"}, {22, "ab1", "4", "2026-12-19"}, {23, "0101001", "1.5"}}});
        Store({3, "p-c", {{31, "AC1", "0.1", "2026-12-20"}, {32, "x", "0.2", "2026-12-21"}, {33, "0101003", "9"}}});
        Db().Execute("update qv_MaterialAppVouchs set cinvcode = null where autoid = 32");
        Db().Execute("update qv_MaterialAppVouchs set cdefine22 = 'k' where autoid = 21");
        Db().Execute("update qv_MaterialAppVouchs set cdefine22 = 'K' where autoid = 12");
    }

    // Every cell of the list, "NULL" for NULL, rows joined by "\n"; then the column types. With
    // `foldSubtotalCodes` a subtotal row's code in lower case: the server spells it as one of the
    // item's rows does, any of them where they differ in letter case.
    static std::string Dump(const suite::ListControl& shown, bool foldSubtotalCodes = false) {
        std::string out;
        const suite::FlexGrid& grid = shown.Body();
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int col = 0; col < grid.Cols(); ++col) {
                std::string cell = grid.CellIsNull(row, col) ? std::string("NULL") : grid.TextMatrix(row, col);
                if (foldSubtotalCodes && col == 2 && grid.CellIsNull(row, 0)) {
                    EXPECT_TRUE(balance::FoldAsServer(grid.TextMatrix(row, col), cell));
                }
                out += cell + "|";
            }
            out += "\n";
        }
        for (int col = 0; col < grid.Cols(); ++col) out += std::to_string(grid.ColDataType(col)) + " ";
        return out;
    }

    // The module's own connection, the one the list reads on.
    suite::Connection& Shared() { return entry::OpenSharedConnection(state().session); }

    // The server's one statement spells a subtotal row's code as any of the item's rows does.
    bool AnySpelling() { return Db().GetDialect() == suite::Dialect::Server; }

    std::string OneStatement(bool foldSubtotalCodes = false) {
        suite::ListControl expected;
        expected.ShowQuery(Shared(), balance::BalanceListQuery(), {"demo", "demo"});
        return Dump(expected, foldSubtotalCodes);
    }
};

TEST_F(BalanceListTest, TheSubtotalRowsStandWhereTheOneStatementPutsThem) {
    StoreTrickyPlans();
    summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
    summary->ShowList(list);

    std::vector<std::string> codes = Codes();
    std::erase(codes, "");  // the line without an item and its subtotal: first here, last on the server
    EXPECT_EQ(codes, (std::vector<std::string>{"0101001", "0101001", "0101001小计", "0101003", "0101003小计", "ab1",
                                               "AB1", "ab1", "ab1小计", "AC1", "AC1", "AC1小计"}))
        << "codes without regard to letter case, each item's subtotal below its rows";
    const std::string expected = OneStatement(AnySpelling());
    EXPECT_EQ(Dump(list, AnySpelling()), expected);
    for (int parts : {1, 2, 3, 5, 40}) {
        suite::ListControl inParts;
        balance::ShowBalanceList(Shared(), "demo", inParts, parts);
        EXPECT_EQ(Dump(inParts, AnySpelling()), expected) << parts << " parts";
    }
}

// On a server account the subtotal rows are formed as the rows come: codes that differ in a
// letter beyond ASCII, and a quantity of more decimals than the client sums exactly (the server
// sums that list itself), still give the one statement's list.
TEST_F(BalanceListTest, CodesBeyondAsciiAndQuantitiesOfManyDecimalsGiveTheOneStatementsList) {
    StoreTrickyPlans();
    Db().Execute("update qv_MaterialAppVouchs set cinvcode = 'Äb1' where autoid = 11");
    Db().Execute("update qv_MaterialAppVouchs set cinvcode = 'äb1' where autoid = 31");
    Db().Execute("update qv_MaterialAppVouchs set cinvcode = 'Éc' where autoid = 33");
    for (const char* quantity : {"2", "0.123456789012"}) {
        Db().Execute("update qv_MaterialAppVouchs set iquantity = ? where autoid = 13", {std::string(quantity)});
        summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
        summary->ShowList(list);
        EXPECT_EQ(Dump(list, true), OneStatement(true)) << quantity;
    }
}

// On a file account the subtotal rows are formed as each part's rows come, where the engine's
// grouping would give the same whatever order it takes the rows in; else the engine groups them.
// Either way the list is the one statement's.
TEST_F(BalanceListTest, SubtotalsFormedAsTheRowsComeAreTheEnginesOrTheEngineFormsThem) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server forms them by its own rules";
    StoreTrickyPlans();
    // Whole numbers and one spelling per code: every subtotal can be formed as the rows come.
    std::string whole = "update qv_matter set cinvcode = lower(cinvcode)";
    for (const char* n : {"iquantity", "pfiquantity", "puiquantity", "tziquantity", "pprice", "tprice", "hhl", "pcost",
                          "tcost"})
        whole += std::string(", ") + n + " = cast(" + n + " * 10 as integer)";
    struct Case {
        const char* what;
        const char* change;
        bool formed;
    };
    const Case cases[] = {
        {"whole numbers", "", true},
        {"an item without any quantity", "update qv_matter set iquantity = null where cinvcode = '0101001'", true},
        {"a fraction alone in its item", "update qv_matter set pprice = 2.5 where cinvcode = '0101003'", true},
        {"a fraction among whole numbers", "update qv_matter set iquantity = 1.5 where autoid = 13", false},
        {"largest fractions", "update qv_matter set pcost = autoid + 0.5", true},
        {"a largest number both whole and a fraction", "update qv_matter set hhl = 2.5 where autoid = 13", false},
        {"one code spelled two ways", "update qv_matter set cinvcode = 'AB1' where autoid = 21", false},
        {"codes apart by more than letter case",
         "update qv_matter set cpersoncode = case autoid when 12 then 'a' when 22 then 'B' else cpersoncode end", true},
        {"codes apart by letter case only",
         "update qv_matter set cpersoncode = case autoid when 12 then 'p1' when 22 then 'P1' else cpersoncode end",
         false},
        {"texts beyond ASCII and a missing date",
         "update qv_matter set cpersonname = case autoid when 12 then '张三' when 22 then '李四' else 'Z' end,"
         " dduedate = case autoid when 21 then null else dduedate end",
         true},
        {"a number where a date stands", "update qv_matter set dduedate = 20261219 where autoid = 22", false},
    };
    for (const Case& c : cases) {
        summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
        Shared().Execute(whole);
        if (*c.change) Shared().Execute(c.change);
        const std::string expected = OneStatement();
        for (int parts : {1, 3}) {
            suite::ListControl inParts;
            balance::ShowBalanceList(Shared(), "demo", inParts, parts);
            EXPECT_EQ(Dump(inParts), expected) << c.what << ", " << parts << " parts";
        }

        // The rows formed, against the one statement's subtotal rows.
        std::unique_ptr<balance::EngineSubtotals> formed;
        std::vector<std::string> keys;
        Shared().ReadRows(
            balance::BalanceListQuery(), {"demo", "demo"},
            [&](const std::vector<suite::FieldInfo>& fields) {
                for (const suite::FieldInfo& field : fields) keys.push_back(field.name);
            },
            [&](const suite::SqlRow& row) {
                if (!formed) formed = std::make_unique<balance::EngineSubtotals>(keys);
                if (row.Kind(0) != suite::FieldValue::Kind::Null) formed->Add(row);
            });
        ASSERT_TRUE(formed) << c.what;
        EXPECT_EQ(formed->Exact(), c.formed) << c.what;
        if (!c.formed) continue;
        std::string rows;
        for (const suite::FlexGrid::Cells& cells : formed->Finish()) {
            for (const suite::CellText cell : cells) rows += (cell.IsNull() ? "NULL" : cell.Str()) + "|";
            rows += "\n";
        }
        std::string subtotals;
        for (size_t at = 0, end; (end = expected.find('\n', at)) != std::string::npos; at = end + 1)
            if (expected.compare(at, 5, "NULL|") == 0 && at > 0) subtotals += expected.substr(at, end + 1 - at);
        EXPECT_EQ(rows, subtotals) << c.what;
    }
}

// The rows of one item stand by demand date (a missing one where the one statement puts it), then
// plan code without regard to letter case, then line, however the lines were stored.
TEST_F(BalanceListTest, AnItemsRowsStandByDateThenPlanCodeThenLine) {
    StoreTrickyPlans();
    Store({4, "P-d", {{45, "q1", "1", "2026-12-21"}, {44, "Q1", "2", "2026-12-19"}, {43, "q1", "3"},
                      {42, "Q1", "4", "2026-12-19"}}});
    Store({5, "p-C2", {{47, "q1", "5", "2026-12-19"}, {46, "Q1", "6", "2026-12-19"}}});
    Db().Execute("update qv_MaterialAppVouchs set dduedate = null where autoid = 43");
    summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
    summary->ShowList(list);

    std::vector<std::string> lines;
    for (int row = 1; row < list.RowCount(); ++row)
        if (suite::Lower(At(row, "cinvcode")) == "q1" && At(row, "autoid") != "43") lines.push_back(At(row, "autoid"));
    EXPECT_EQ(lines, (std::vector<std::string>{"46", "47", "42", "44", "45"}));
    EXPECT_EQ(Dump(list, true), OneStatement(true));
}

// On a file account the rows are read by item and put in order here: keys of every kind the
// engine orders (numbers and texts mixed, whole and fractional, a blob it leaves to the engine)
// give the one statement's list.
TEST_F(BalanceListTest, RowsOrderedAsReadGiveTheOneStatementsListWhateverTheKindOfTheirKeys) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server's columns keep their types";
    StoreTrickyPlans();
    struct Case {
        const char* what;
        const char* change;
    };
    const Case cases[] = {
        {"whole and fractional numbers where dates stand",
         "update qv_matter set dduedate = case autoid when 21 then 20261219.5 when 22 then 20261219"
         " when 12 then 20261220 else dduedate end"},
        {"a number and a text where lines stand",
         "update qv_matter set autoid = case autoid when 21 then 12.5 when 22 then 'x' else autoid end"},
        {"plan codes apart by letter case and beyond ASCII",
         "update qv_matter set dduedate = '2026-12-20', ccode = case autoid when 12 then 'p-Ä' when 22 then 'P-ä'"
         " when 21 then 'P-A' else ccode end"},
        {"a blob where a date stands", "update qv_matter set dduedate = x'00ff' where autoid = 22"},
        {"a text with a zero byte where a plan code stands",
         "update qv_matter set ccode = cast(x'502d00' as text) where autoid = 12"},
    };
    for (const Case& c : cases) {
        summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
        Shared().Execute(c.change);
        const std::string expected = OneStatement(AnySpelling());
        for (int parts : {1, 3}) {
            suite::ListControl inParts;
            balance::ShowBalanceList(Shared(), "demo", inParts, parts);
            EXPECT_EQ(Dump(inParts, AnySpelling()), expected) << c.what << ", " << parts << " parts";
        }
    }
}

// On a file account the parts are read as stored where the user's rows fill one run of row ids in
// item order, as a summary writes them; rows stored otherwise give the same list.
TEST_F(BalanceListTest, RowsStoredOutOfItemOrderOrAmongOtherUsersRowsGiveTheOneStatementsList) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server reads its rows by line";
    StoreTrickyPlans();
    Store({4, "P-d", {{41, "0101002", "4"}, {42, "ab2", "6"}, {43, "zz1", "8"}}});
    // The user's rows copied out in the order of `order` and written again after the others'.
    const auto rewritten = [](const std::string& order) {
        return std::vector<std::string>{
            "create temp table moved as select * from qv_matter where cuser = 'demo' order by " + order,
            "delete from qv_matter where cuser = 'demo'", "insert into qv_matter select * from temp.moved order by rowid",
            "drop table temp.moved"};
    };
    struct Case {
        const char* what;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {"as the summary wrote them", {}},
        {"written again after another user's row",
         [&] {
             std::vector<std::string> c{"insert into qv_matter (cuser, cinvcode) values ('other', 'ab1')"};
             for (const std::string& s : rewritten("rowid")) c.push_back(s);
             return c;
         }()},
        {"another user's row among them", {"update qv_matter set cuser = 'other' where autoid = 22"}},
        {"a row deleted", {"delete from qv_matter where autoid = 23"}},
        {"a row's item changed after it was written", {"update qv_matter set cinvcode = 'zz2' where autoid = 13"}},
        {"an early row given the last part's item", {"update qv_matter set cinvcode = 'ZZ1' where autoid = 32"}},
        {"a late row given the first part's item", {"update qv_matter set cinvcode = '0101001' where autoid = 43"}},
        {"written again in reverse", rewritten("rowid desc")},
    };
    for (const Case& c : cases) {
        summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
        for (const std::string& change : c.changes) Shared().Execute(change);
        const std::string expected = OneStatement();
        for (int parts : {1, 2, 3, 4}) {
            suite::ListControl inParts;
            balance::ShowBalanceList(Shared(), "demo", inParts, parts);
            EXPECT_EQ(Dump(inParts), expected) << c.what << ", " << parts << " parts";
        }
    }
}

TEST_F(BalanceListTest, InsideAnOpenTransactionTheListShowsWhatTheTransactionChanged) {
    StoreTrickyPlans();
    summary->Summarise(entry::ReadOptionSnapshot(Shared()), where);
    Shared().BeginTrans();
    Shared().Execute("update qv_matter set iquantity = 100 where autoid = 13");
    summary->ShowList(list);
    const std::string expected = OneStatement(AnySpelling());
    Shared().RollbackTrans();

    EXPECT_EQ(At(SubtotalOf("0101001"), "iquantity"), "101.5");
    EXPECT_EQ(Dump(list, AnySpelling()), expected);
}

}  // namespace
}  // namespace balancetest
