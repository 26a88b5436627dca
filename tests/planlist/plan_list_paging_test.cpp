// The plan list past the bound of its first count: the last page read from the end, later pages
// without a count, the count when the person asks for it; the department rights in every page.
#include "planlist/planlist_fixture.h"

#include "suite/services/data_rights.h"

namespace planlisttest {
namespace {

// 1,030 lines of a plan of 0101 (keys 1-1030) and 40 of a plan of 0102 after them (2001-2040),
// for a planner who may see 0101 only; pages of 50.
class PlanListPagingTest : public PlanListTest {
protected:
    PlanListPagingTest() : PlanListTest(50) {
        Store({1, "JH-2026-0001", "0101", false, false, {}});
        Store({2, "JH-2026-0002", "0102", false, false, {}});
        auto lines = [&](long long id, int from, int to) {
            account.Db().Execute(
                "WITH RECURSIVE n(i) AS (SELECT CAST(? AS integer) UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                " INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, cwhcode, iquantity, dduedate)"
                " SELECT i, ?, '0101001', '01', 12.5, '2026-12-20' FROM n",
                {static_cast<long long>(from), static_cast<long long>(to), id});
        };
        lines(1, 1, 1030);
        lines(2, 2001, 2040);
        suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
        suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0101");
        SetOption("ST", "7241", "1");
    }
    static std::vector<std::string> Keys(const planlist::FrmVouchList& w) {
        std::vector<std::string> keys;
        const int col = w.VL1.ColIndex("autoid");
        for (int r = 1; r < w.VL1.RowCount(); ++r) keys.push_back(w.VL1.CellText(r, col));
        return keys;
    }
    static std::vector<std::string> Range(int from, int to) {
        std::vector<std::string> keys;
        for (int i = from; i <= to; ++i) keys.push_back(std::to_string(i));
        return keys;
    }
};

TEST_F(PlanListPagingTest, TheLastPageIsReadFromTheEndAndNumberedWhenCounted) {
    auto& w = OpenList();
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 1/20+ 页  共 1,000+ 条");
    EXPECT_EQ(Keys(w), Range(1, 50));

    Do(w, "click page last");  // the last lines the planner may see, not 0102's after them
    EXPECT_EQ(Keys(w), Range(981, 1030));
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 …/20+ 页  共 1,000+ 条");
    Do(w, "click page previous");
    EXPECT_EQ(Keys(w), Range(931, 980));
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 …/20+ 页  共 1,000+ 条");

    const size_t before = ui.Notices().size();
    Do(w, "click page count");  // the page that holds the first line shown
    ASSERT_EQ(ui.Notices().size(), before + 1);
    EXPECT_NE(ui.Notices().back().find("可能需要一些时间"), std::string::npos) << ui.Notices().back();
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 19/21 页  共 1030 条");
    EXPECT_EQ(Keys(w), Range(901, 950));
    Do(w, "click page last");  // not full
    EXPECT_EQ(Keys(w), Range(1001, 1030));
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 21/21 页  共 1030 条");
    EXPECT_THROW(Do(w, "click page next"), suite::Error);

    // Counted on the last page read from the end: the last page as numbered from the first.
    Do(w, "press refresh");
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 1/20+ 页  共 1,000+ 条");
    Do(w, "click page last");
    Do(w, "click page count");
    EXPECT_EQ(Keys(w), Range(1001, 1030));
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 21/21 页  共 1030 条");
}

TEST_F(PlanListPagingTest, PagesPastTheBoundAreReadWithoutACount) {
    auto& w = OpenList({{"部门编码", {"0101", "0101"}}});
    Do(w, "click page 20");
    EXPECT_EQ(Keys(w), Range(951, 1000));
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 20/20+ 页  共 1,000+ 条");
    Do(w, "click page next");  // a short page: the end of the list, and so its count
    EXPECT_EQ(Keys(w), Range(1001, 1030));
    EXPECT_EQ(w.PagedivCtl1.Draw(), "第 21/21 页  共 1030 条");
    EXPECT_THROW(Do(w, "click page next"), suite::Error);
    Do(w, "click page previous");
    EXPECT_EQ(Keys(w), Range(951, 1000));
    Do(w, "click page last");
    EXPECT_EQ(Keys(w), Range(1001, 1030));
}

}  // namespace
}  // namespace planlisttest
