// The reserved-stock pane of the plan list: the stock a line occupies per warehouse, with a sum
// per warehouse.
#include "planlist/planlist_fixture.h"

namespace planlisttest {
namespace {

class ReservedPaneTest : public PlanListTest {
protected:
    ReservedPaneTest() {
        // This option decides whether the pane shows, and it is set before any test opens the
        // list.
        SetOption("ST", "7247", "1");
        Store({1, "P001", "0101", true, false, {{11, "0201001"}, {12, "0101001"}}});
        account.Db().Execute(
            "insert into qv_materialappvouchs_detail(qvautoid, cwhcode, cinvcode, iquantity) values"
            " (11, '02', '0201001', 40), (11, '01', '0201001', 2.5), (11, '02', '0201001', 1.25)");
    }
    static std::vector<std::string> Column(const suite::FlexGrid& g, int col) {
        std::vector<std::string> out;
        // Starts below the caption row; the sum rows are included.
        for (int r = 1; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, col));
        return out;
    }
};

TEST_F(ReservedPaneTest, TheCurrentLineShowsItsWarehousesWithASumEach) {
    auto& w = OpenList();
    EXPECT_TRUE(w.VSG.Visible);
    EXPECT_TRUE(w.Toolbar1.Buttons("detail").Visible);
    const suite::FlexGrid& g = w.VSG;
    ASSERT_EQ(g.Cols(), 7);
    EXPECT_EQ(g.TextMatrix(0, 1), "仓库编码");
    EXPECT_EQ(g.TextMatrix(0, 6), "占用现存量");
    // Warehouse 01 has one row and its sum, 02 has two rows and theirs: 40 + 1.25 gives the 41.25
    // expected in row 5.
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"01", "合计", "02", "02", "合计"}));
    EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"原材料库", "", "五金库", "五金库", ""}));
    EXPECT_EQ(g.DisplayText(2, 6), "2.50");
    EXPECT_EQ(g.DisplayText(5, 6), "41.25");
    EXPECT_TRUE(g.IsSubtotal(5));
    EXPECT_EQ(g.ColWidth(0), 400);
    EXPECT_EQ(g.ColWidth(3), 1400);
}

TEST_F(ReservedPaneTest, ALineWithoutReservationsShowsTheCaptionsAlone) {
    auto& w = OpenList();
    Do(w, "line 2");
    Do(w, "key F9");
    EXPECT_EQ(w.VSG.Rows(), 1);
    EXPECT_EQ(w.VSG.TextMatrix(0, 4), "存货名称");
    // A reload keeps the pane as it was.
    Do(w, "press refresh");
    EXPECT_EQ(w.VSG.Rows(), 1);
}

TEST_F(ReservedPaneTest, ThePaneFollowsTheCurrentRowAndNamesItsLine) {
    auto& w = OpenList();
    // One caption row, three stock rows and two sums.
    EXPECT_EQ(w.VSG.Rows(), 6);
    // rfind from position 0 tests for a prefix, so the text after the item code is left open.
    EXPECT_EQ(w.ReservedLine().rfind("P001 0201001", 0), 0u) << w.ReservedLine();
    Do(w, "line 2");
    EXPECT_EQ(w.VSG.Rows(), 1);
    EXPECT_EQ(w.ReservedLine().rfind("P001 0101001", 0), 0u) << w.ReservedLine();
    EXPECT_NE(w.Draw().find("占用现存量明细: " + w.ReservedLine()), std::string::npos);
    Do(w, "line 1");
    EXPECT_EQ(w.VSG.Rows(), 6);
}

// The sum of a warehouse is the sum of its lines as the pane shows them.
TEST_F(ReservedPaneTest, AWarehousesSumEqualsItsShownLines) {
    // Each 1.125 is shown as 1.13, so the sum must read 2.26; adding the stored values first would
    // give 2.25.
    account.Db().Execute(
        "insert into qv_materialappvouchs_detail(qvautoid, cwhcode, cinvcode, iquantity) values"
        " (12, '01', '0101001', 1.125), (12, '01', '0101001', 1.125)");
    auto& w = OpenList();
    Do(w, "line 2");
    const suite::FlexGrid& g = w.VSG;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.DisplayText(1, 6), "1.13");
    EXPECT_EQ(g.DisplayText(2, 6), "1.13");
    EXPECT_TRUE(g.IsSubtotal(3));
    EXPECT_EQ(g.DisplayText(3, 6), "2.26");
}

TEST_F(ReservedPaneTest, WithoutWarehouseBalancingThePaneStaysHidden) {
    // Replaces the 1 set by the constructor, and has to come before the list is opened.
    SetOption("ST", "7247", "0");
    auto& w = OpenList();
    // Moving to another line must not bring the pane up either.
    Do(w, "line 2");
    EXPECT_FALSE(w.VSG.Visible);
    EXPECT_EQ(w.VSG.Height, 0);
    EXPECT_FALSE(w.HSplitterBar1Visible);
}

}  // namespace
}  // namespace planlisttest
