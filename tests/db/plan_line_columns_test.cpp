// A plan line's columns declared once: the table made from the list, the views that carry every
// one of them, and a column added later reaching an older account's table and card.
#include "db/plan_line_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "suite/base/text.h"
#include "support/temp_account.h"

namespace {

bool Has(const std::vector<std::string>& columns, const std::string& name) {
    return std::any_of(columns.begin(), columns.end(), [&](const std::string& c) { return suite::SameText(c, name); });
}

TEST(PlanLineColumns, TheTableIsTheListAndBothLineViewsCarryEveryColumn) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    std::vector<std::string> table = db.RelationColumns("qv_MaterialAppVouchs");
    ASSERT_EQ(table.size(), db::PlanLineColumns().size());
    for (size_t i = 0; i < table.size(); ++i) EXPECT_TRUE(suite::SameText(table[i], db::PlanLineColumns()[i].name));
    for (const char* view : {"qv_materialappd", "qv_kcmaterialapplist"}) {
        const std::vector<std::string> shown = db.RelationColumns(view);
        for (const db::PlanLineColumn& c : db::PlanLineColumns()) EXPECT_TRUE(Has(shown, c.name)) << view << " " << c.name;
    }
}

// A column of version 7 added by its upgrade step: the table gets it, the card and its display
// template show it after their items, and a column of another version stays out.
TEST(PlanLineColumns, AnAddedColumnReachesTheTableAndTheCardOfAnOlderAccount) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    db::PlanLineColumnList columns = db::PlanLineColumns();
    columns.push_back({"cworkshop", "VARCHAR(30) COLLATE NOCASE", 7, "领用车间", 'T', true});
    columns.push_back({"dlater", "DATE", 8, "以后", 'D', false});
    EXPECT_EQ(db::AddedPlanLineSelect("s", columns), ", s.cworkshop, s.dlater");
    const long long lastItem = db.Scalar("SELECT max(coy) FROM VoucherItems WHERE cardnum='7201' AND cardsection='b'")->Int();

    db::AddPlanLineColumns(db, 7, columns);

    const std::vector<std::string> table = db.RelationColumns("qv_MaterialAppVouchs");
    EXPECT_TRUE(Has(table, "cworkshop"));
    EXPECT_FALSE(Has(table, "dlater"));
    // A code column compares without regard to case, as those the table was made with.
    db.Execute("INSERT INTO qv_MaterialAppVouchs (autoid, id, cworkshop) VALUES (90001, 90001, 'W01')");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM qv_MaterialAppVouchs WHERE cworkshop = 'w01'")->Int(), 1);
    auto item = db.Query("SELECT carditemname, coy, cannotselect FROM VoucherItems WHERE cardnum='7201' AND fieldname='cworkshop'");
    ASSERT_FALSE(item.Eof());
    EXPECT_EQ(item.Text("carditemname"), "领用车间");
    EXPECT_EQ(item.Field(1).Int(), lastItem + 1);
    EXPECT_EQ(item.Field(2).Int(), 0);
    auto shown = db.Query(
        "SELECT ccaption, beditable, iorder FROM suite_template_item WHERE vt_id = 1 AND csection = 'B'"
        " AND cfieldname = 'cworkshop'");
    ASSERT_FALSE(shown.Eof());
    EXPECT_EQ(shown.Text("ccaption"), "领用车间");
    EXPECT_EQ(shown.Field(1).Int(), 1);
    EXPECT_EQ(shown.Field(2).Int(),
              db.Scalar("SELECT max(iorder) FROM suite_template_item WHERE vt_id = 1 AND csection = 'B'")->Int());
}

}  // namespace
