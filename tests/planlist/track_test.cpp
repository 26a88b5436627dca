// Plan tracking: the work table of each build, the quantities each kind of made document has
// reached, the department rights, and the tracked line the pane follows.
#include "planlist/planlist_fixture.h"

#include "planlist/made_documents.h"
#include "suite/base/error.h"
#include "suite/services/data_rights.h"

namespace planlisttest {
namespace {

class TrackTest : public PlanListTest {
protected:
    TrackTest() {
        Store({1, "P001", "0101", true, false, {{11, "0101001", "10", "10", "QG001", "", "", "", "", "501"}}});
        Store({2, "P002", "0102", true, false, {{21, "0201001", "4", "4"}}});
        StoreMadeDocuments(account.Db());
    }
    bool WorkTableExists(const std::string& name) {
        return !state().Conn().RelationColumns(name).empty();
    }
    static std::string Cell(const planlist::FrmTrack& w, int row, const char* key) {
        return w.VL1.CellText(row, w.VL1.ColIndex(key));
    }
};

TEST_F(TrackTest, EachLineShowsWhatEveryKindOfMadeDocumentReached) {
    auto& w = OpenTrack();
    ASSERT_EQ(w.VL1.RowCount(), 3);
    const std::pair<const char*, const char*> expected[] = {
        {"ccode", "P001"},       {"cpucode", "QG001"},     {"iquantity", "10"},   {"ipuquantity", "10"},
        {"dblquantity", "8"},    {"ipoquantity", "8"},     {"fvalidquantity", "6"}, {"iinquantity", "5"},
        {"iappquantity", "3"},   {"ioutquantity", "3"},    {"sautoid", "1"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(Cell(w, 1, key), value) << key;
    // A line without documents has empty quantities.
    EXPECT_EQ(Cell(w, 2, "ccode"), "P002");
    EXPECT_EQ(Cell(w, 2, "ipuquantity"), "");
    EXPECT_EQ(w.VL1.ColumnFormat("ioutquantity"), "0.00");
}

TEST_F(TrackTest, EveryBuildTakesANewWorkTableAndClosingDropsTheLast) {
    auto& w = OpenTrack();
    const std::string first = w.WorkTable();
    EXPECT_EQ(first.rfind("QV_Tempdemo", 0), 0u);
    EXPECT_EQ(first.size(), std::string("QV_Tempdemo").size() + 32);
    EXPECT_TRUE(WorkTableExists(first));
    Do(w, "key Ctrl+R");
    const std::string second = w.WorkTable();
    EXPECT_NE(second, first);
    EXPECT_FALSE(WorkTableExists(first));
    EXPECT_TRUE(WorkTableExists(second));
    station->portal->CloseTab(station->portal->CurrentTab());
    EXPECT_FALSE(WorkTableExists(second));
    EXPECT_TRUE(HeldRights("ST0936").empty());
}

TEST_F(TrackTest, TheWorkTableNameKeepsOnlyNameCharactersOfTheUser) {
    EXPECT_EQ(planlist::TrackTableName("demo", "ABC"), "QV_TempdemoABC");
    EXPECT_EQ(planlist::TrackTableName("o'k-1]x", "0F"), "QV_Tempo_k_1_x0F");
}

TEST_F(TrackTest, TheFilterAndTheDepartmentRightsNarrowTheLines) {
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0102");
    SetOption("ST", "7241", "1");
    auto& w = OpenTrack({{"单据号", {"P001", "P002"}}});
    ASSERT_EQ(w.VL1.RowCount(), 2);
    EXPECT_EQ(Cell(w, 1, "ccode"), "P002");
    ui.ExpectFilter("ST[__]计划跟踪", {{"单据号", {"P001", "P001"}}});
    Do(w, "key F3");
    EXPECT_EQ(w.VL1.RowCount(), 1);  // P001 is not the user's department
    ui.ExpectFilterCancel("ST[__]计划跟踪");
    Do(w, "press filter");
    EXPECT_EQ(w.VL1.RowCount(), 1);
}

TEST_F(TrackTest, ADoubleClickTracksTheLineAndANewWindowStartsOnIt) {
    auto& w = OpenTrack();
    Do(w, "open 1");
    EXPECT_EQ(state().tracking.planCode, "P001");
    EXPECT_EQ(state().tracking.invCode, "0101001");
    EXPECT_EQ(state().tracking.autoId, "11");
    EXPECT_EQ(state().tracking.requisitionCode, "QG001");
    EXPECT_EQ(state().tracking.requisitionAutoId, "501");
    EXPECT_EQ(w.PT2.List1.ListIndex(), 0);
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(w.PT2.VL3.TextMatrix(1, 2), "P001");
    station->portal->CloseTab(station->portal->CurrentTab());

    auto& again = OpenTrack();
    ASSERT_EQ(again.PT2.VL3.Rows(), 2);
    EXPECT_EQ(again.PT2.VL3.TextMatrix(1, 4), "10");
    EXPECT_EQ(again.PT2.VL3.TextMatrix(0, 0), "选择");
}

// `line N` moves the tracked line as a double click does, and the pane keeps the kind chosen;
// the kind is chosen by number, code or name.
TEST_F(TrackTest, ThePaneFollowsTheCurrentLineInTheKindChosen) {
    auto& w = OpenTrack();
    Do(w, "open 1");
    Do(w, "click kind 02");
    EXPECT_EQ(w.PT2.List1.ListIndex(), 1);
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(w.PT2.VL3.TextMatrix(1, 2), "QG001");

    Do(w, "line 2");
    EXPECT_EQ(state().tracking.planCode, "P002");
    EXPECT_EQ(state().tracking.autoId, "21");
    EXPECT_EQ(w.PT2.List1.ListIndex(), 1);
    EXPECT_EQ(w.PT2.VL3.Rows(), 1);  // P002 has no requisition
    EXPECT_NE(w.Draw().find("跟踪行: P002"), std::string::npos);

    Do(w, "line 1");
    EXPECT_EQ(state().tracking.planCode, "P001");
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(w.PT2.VL3.TextMatrix(1, 2), "QG001");

    for (const char* kind : {"1", "01", "Tavrel单", "01-Tavrel单"}) {
        Do(w, "click kind 02-请购单");
        Do(w, std::string("click kind ") + kind);
        EXPECT_EQ(w.PT2.List1.ListIndex(), 0) << kind;
    }
    Do(w, "click kind 请购单");
    EXPECT_EQ(w.PT2.List1.ListIndex(), 1);
    try {
        Do(w, "click kind 09");
        ADD_FAILURE() << "kind 09 taken";
    } catch (const suite::Error& e) {
        EXPECT_NE(std::string(e.what()).find("08-出库单"), std::string::npos) << e.what();
    }
}

// The pane follows the current row from the start: the first row at once, or the row of the line
// tracked last where the list shows it. It names the line by its number in its plan.
TEST_F(TrackTest, ThePaneFollowsTheCurrentRowFromTheStartAndNamesTheLineByItsNumber) {
    Store({3, "P003", "0101", true, false, {{31, "0101001", "5", "5"}, {32, "6901234500017", "7", "7"}}});
    auto trackedLine = [](const planlist::FrmTrack& w) {
        const std::string drawn = w.Draw();
        const size_t at = drawn.find("跟踪行:");
        return at == std::string::npos ? std::string() : drawn.substr(at, drawn.find('\n', at) - at);
    };
    auto& w = OpenTrack();
    EXPECT_EQ(w.VL1.CurrentRow(), 1);
    EXPECT_EQ(trackedLine(w), "跟踪行: P001 第1行 0101001  请购单 QG001");
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(w.PT2.VL3.TextMatrix(1, 2), "P001");

    Do(w, "line 4");
    EXPECT_EQ(trackedLine(w), "跟踪行: P003 第2行 6901234500017");
    station->portal->CloseTab(station->portal->CurrentTab());

    auto& again = OpenTrack();
    EXPECT_EQ(again.VL1.CurrentRow(), 4);
    EXPECT_EQ(trackedLine(again), "跟踪行: P003 第2行 6901234500017");
    station->portal->CloseTab(station->portal->CurrentTab());

    // Filtered out, the line tracked last gives way to the first row shown.
    auto& filtered = OpenTrack({{"单据号", {"P002", "P002"}}});
    EXPECT_EQ(filtered.VL1.CurrentRow(), 1);
    EXPECT_EQ(trackedLine(filtered), "跟踪行: P002 第1行 0201001");
}

TEST_F(TrackTest, TheTrackingHotKeysAndWhatItHasNot) {
    auto& w = OpenTrack();
    Do(w, "key Ctrl+U");  // no selection commands here
    EXPECT_FALSE(w.VL1.IsMarked(1));
    Do(w, "key Shift+F1");
    auto shown = station->log.Find("HelpViewer", "ShowTopic");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().arguments.at(2), "计划跟踪.htm");
}

}  // namespace
}  // namespace planlisttest
