// The plan list filtered by part of the plan's code: the list reads the codes' index and shows the
// lines, pages and total the plain condition gives.
#include "db/plan_code_search.h"
#include "planlist/planlist_fixture.h"
#include "suite/services/data_rights.h"

namespace planlisttest {
namespace {

class PlanCodeFilterTest : public PlanListTest {
protected:
    PlanCodeFilterTest() : PlanListTest(2) {
        Store({1, "QV2026050999", "0101", false, false, {{11, "0101001"}, {12, "0101002"}}});
        Store({2, "qv2026060999", "0102", false, false, {{21, "0201001"}}});
        Store({3, "QV2026-0999-A", "0101", false, false, {{31, "0301001"}}});
        Store({4, "QV2026050998", "0101", false, false, {{41, "0301001"}}});
        Store({5, "领料2026-0999", "0102", false, false, {{51, "0301001"}, {52, "0301002"}}});
    }
    // Every line of the list, page by page from the first.
    std::vector<std::string> AllLines(planlist::FrmVouchList& w) {
        std::vector<std::string> lines;
        const int col = w.VL1.ColIndex("autoid");
        for (bool more = true; more; more = w.PagedivCtl1.UserNextPage())
            for (int r = 1; r < w.VL1.RowCount(); ++r) lines.push_back(w.VL1.CellText(r, col));
        return lines;
    }
};

TEST_F(PlanCodeFilterTest, AFilterByPartOfTheCodeListsTheLinesOfThoseCodes) {
    struct Case {
        const char* where;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ccode like '%0999'", {"11", "12", "21", "51", "52"}},
        {"ccode like '%Qv2026-%'", {"31"}},
        {"( ( ccode like '%0999%' escape '\\') and (cdepcode in ('0101')))", {"11", "12", "31"}},
        {"ccode like '%料2026%' and cinvcode = '0301002'", {"52"}},
        {"ccode like 'QV2026%'", {"11", "12", "21", "31", "41"}},
        {"ccode like '%nothing%'", {}},
        // A column of a joined table: the keys are read through the whole view.
        {"ccode like '%0999' and coalesce(cdepname, '-') <> 'none'", {"11", "12", "21", "51", "52"}},
    };
    auto& w = OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        w.SetFilterWhere(c.where);
        EXPECT_EQ(w.VL1.TotalCount, static_cast<int>(c.lines.size()));
        EXPECT_EQ(AllLines(w), c.lines);
        const bool indexed = w.ConditionInForce().find(db::kPlanCodeIndex) != std::string::npos ||
                             w.ConditionInForce().find("ccode::text") != std::string::npos;
        EXPECT_TRUE(indexed) << w.ConditionInForce();
    }
}

// The department rights hold on every page read by the keys found first: a plan moved to a
// department the planner may not see after its keys were read is not shown.
TEST_F(PlanCodeFilterTest, PagesByTheKeysFoundKeepTheDepartmentRights) {
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0101");
    SetOption("ST", "7241", "1");
    auto& w = OpenList();
    w.SetFilterWhere("ccode like '%2026%'");
    EXPECT_EQ(w.VL1.TotalCount, 4);
    EXPECT_EQ(AllLines(w), (std::vector<std::string>{"11", "12", "31", "41"}));

    w.PagedivCtl1.UserFirstPage();
    account.Db().Execute("UPDATE qv_MaterialAppVouch SET cdepcode = '0102' WHERE id = 3");
    ASSERT_TRUE(w.PagedivCtl1.UserNextPage());
    const int col = w.VL1.ColIndex("autoid");
    ASSERT_EQ(w.VL1.RowCount(), 2);
    EXPECT_EQ(w.VL1.CellText(1, col), "41");
    EXPECT_EQ(w.VL1.TotalCount, 3);
}

}  // namespace
}  // namespace planlisttest
