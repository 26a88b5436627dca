// The drill-down pane: the documents of each kind made from the tracked line, and the command
// line, or the contract viewer, with which each opens.
#include "planlist/planlist_fixture.h"

#include "planlist/drill_down.h"
#include "planlist/made_documents.h"
#include "support/document_builder.h"

namespace planlisttest {
namespace {

// Each test builds its own pane over the tracking state filled in here, picks a kind through List1
// and reads the rows back from VL3. The pane takes its keys from state().tracking when a kind is
// chosen, so a test may change them before building the pane or between two choices.
class DrillDownTest : public PlanListTest {
protected:
    DrillDownTest() {
        // The keys given here and those put into the tracking state below must agree (P001,
        // 0101001, 11, QG001, 501), since the documents are looked up by them.
        Store({1, "P001", "0101", true, false, {{11, "0101001", "10", "10", "QG001", "", "", "", "", "501"}}});
        StoreMadeDocuments(account.Db());
        state().tracking.planCode = "P001";
        state().tracking.invCode = "0101001";
        state().tracking.autoId = "11";
        state().tracking.requisitionCode = "QG001";
        state().tracking.requisitionAutoId = "501";
        // No window surrounds the pane in these tests, so the session gets the portal by hand; the
        // opening test reads back from this same portal what was opened.
        state().session.business = station->portal;
    }
    // The codes (column 2, column 1 for contracts) the pane shows for a kind.
    static std::vector<std::string> Shown(planlist::DrillDown& pane, int kind) {
        // Choosing the kind is what fills VL3, so no separate refresh is called. Row 0 holds
        // captions, and an empty result therefore means a grid without data rows.
        pane.List1.SetListIndex(kind);
        std::vector<std::string> codes;
        int col = kind == planlist::kindContract ? 1 : 2;
        for (int r = 1; r < pane.VL3.Rows(); ++r) codes.push_back(pane.VL3.TextMatrix(r, col));
        return codes;
    }
};

TEST_F(DrillDownTest, EveryKindShowsTheDocumentsMadeFromTheLine) {
    planlist::DrillDown pane(state(), false);
    const std::vector<std::vector<std::string>> expected = {
        {"P001"}, {"QG001"}, {"HT001"}, {"PO001"}, {"DH001"}, {"RK001"}, {"LL001"}, {"CK001", "CK002"}};
    // The rows of `expected` stand in the order of the kind numbers. The index is unchecked, so a
    // kind added to kDocumentKinds needs its row above, or this reads past the end.
    for (int kind = 0; kind < planlist::kDocumentKinds; ++kind) EXPECT_EQ(Shown(pane, kind), expected[kind]) << kind;
    // Captions come from the statement; the corner reads "选择".
    pane.List1.SetListIndex(planlist::kindArrival);
    EXPECT_EQ(pane.VL3.TextMatrix(0, 0), "选择");
    EXPECT_EQ(pane.VL3.TextMatrix(0, 3), "到货数量");
    EXPECT_EQ(pane.VL3.ColFormat(3), "0.00");
    EXPECT_EQ(pane.VL3.ColWidth(0), 500);
    EXPECT_EQ(pane.VL3.ColWidth(2), 1400);
}

TEST_F(DrillDownTest, TheOlderWindowKeepsOutboundToThoseOfItsMaterialRequisitions) {
    // The second argument selects the older window's rule: CK002, which the same plan line shows
    // with false, drops out.
    planlist::DrillDown pane(state(), true);
    EXPECT_EQ(Shown(pane, planlist::kindOutbound), std::vector<std::string>{"CK001"});
}

TEST_F(DrillDownTest, ContractsHaveTwoColumnsAndFormatTheirLast) {
    planlist::DrillDown pane(state(), false);
    pane.List1.SetListIndex(planlist::kindContract);
    // The corner, the code and one figure: with no date column the formatted column is 2 here,
    // where an arrival has it at 3.
    ASSERT_EQ(pane.VL3.Cols(), 3);
    EXPECT_EQ(pane.VL3.ColFormat(2), "0.00");
    EXPECT_EQ(pane.VL3.DisplayText(1, 2), "8.00");
}

TEST_F(DrillDownTest, ALineWithoutRequisitionFindsNoPurchasingDocuments) {
    // Both keys are cleared before the pane is built. Kinds 1 to 5 then find nothing, while LL001
    // still appears because its lookup does not depend on them.
    state().tracking.requisitionCode.clear();
    state().tracking.requisitionAutoId.clear();
    planlist::DrillDown pane(state(), false);
    for (int kind : {1, 2, 3, 4, 5}) EXPECT_TRUE(Shown(pane, kind).empty()) << kind;
    EXPECT_EQ(Shown(pane, planlist::kindMaterialRequisition), std::vector<std::string>{"LL001"});
}

TEST_F(DrillDownTest, QuotesInTheTrackedValuesStayValues) {
    state().tracking.planCode = "P'001";
    planlist::DrillDown pane(state(), false);
    EXPECT_TRUE(Shown(pane, planlist::kindPlan).empty());
    // Were the text spliced in as it stands, the condition would hold for every plan and an id
    // would come back; as a plain value it matches no code.
    EXPECT_EQ(pane.GetDocumentId(planlist::kindPlan, "x' or '1'='1"), "");
}

TEST_F(DrillDownTest, OpeningADocumentRunsItsModulesCommandLine) {
    struct Case {
        int kind;
        std::string line;
    };
    // Plans and contracts open differently and have the next test. The number after the tab is the
    // document's id, not the code shown in the grid.
    const Case cases[] = {
        {1, "ID:PUM030101&&&Name:请购单&&&SubSysID:PU&&&AuthID:PU04100101&&&CmdLine:\t50"},
        {3, "ID:PUM030301&&&Name:采购订单&&&SubSysID:PU&&&AuthID:PU0301&&&CmdLine:\t60"},
        {4, "ID:PUM030401&&&Name:到货单&&&SubSysID:PU&&&AuthID:PU04200101&&&CmdLine:\t70"},
        {5, "ID:ST020101&&&Name:采购入库单&&&SubSysID:ST&&&AuthID:ASM0101&&&CmdLine:\t80"},
        {6, "ID:ST0215&&&Name:领料申请单&&&SubSysID:ST&&&AuthID:ST011901&&&CmdLine:\t90"},
        {7, "ID:ST020202&&&Name:材料出库单&&&SubSysID:ST&&&AuthID:ASM0401&&&CmdLine:\t100"},
    };
    planlist::DrillDown pane(state(), false);
    for (const Case& c : cases) {
        pane.List1.SetListIndex(c.kind);
        // Row 1 is the first data row. For outbound documents that is CK001, not CK002, hence id
        // 100 in the last case.
        pane.VL3.UserClick(1, 1);
        pane.OpenLinkedDocument();
        ASSERT_FALSE(CommandLines().empty());
        EXPECT_EQ(CommandLines().back(), c.line);
    }
    // This matches the last of the cases, so it changes if their order does.
    EXPECT_EQ(station->portal->ForeignOpens().back(), "open ST020202 ST 100");
}

TEST_F(DrillDownTest, APlanOpensInThePlanWindowAndAContractInTheViewer) {
    planlist::DrillDown pane(state(), false);
    pane.List1.SetListIndex(planlist::kindPlan);
    // No row was clicked: right after a kind is chosen the grid already stands on a row that can
    // be opened.
    pane.OpenLinkedDocument();
    EXPECT_EQ(CommandLines().back(), "ID:KY15&&&Name:Tavrel单&&&SubSysID:WT&&&AuthID:ST093300&&&CmdLine:\t1");
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Caption(), "Tavrel单");

    pane.List1.SetListIndex(planlist::kindContract);
    pane.OpenLinkedDocument();
    auto viewed = station->log.Find("ContractViewer", "LoadContractReadOnly");
    ASSERT_EQ(viewed.size(), 1u);
    // The viewer is handed the contract's code, where the command lines carry an id.
    EXPECT_EQ(viewed[0].arguments.at(0), "HT001");
}

TEST_F(DrillDownTest, NothingOpensWithoutADataRow) {
    // No requisition has this code, so the grid holds its captions only and opening must do
    // nothing.
    state().tracking.requisitionCode = "none";
    planlist::DrillDown pane(state(), false);
    pane.List1.SetListIndex(planlist::kindRequisition);
    pane.OpenLinkedDocument();
    EXPECT_TRUE(CommandLines().empty());
    // A document whose id cannot be found still opens its window, with no id.
    state().tracking.requisitionCode = "QG001";
    pane.List1.SetListIndex(planlist::kindRequisition);
    // The code changes after the grid was read: the row still says QG001, but the id looked up on
    // opening is not found, and the command line ends at its tab.
    account.Db().Execute("update pu_appvouch set cCode='QG009'");
    pane.VL3.UserClick(1, 1);
    pane.OpenLinkedDocument();
    EXPECT_EQ(CommandLines().back(), "ID:PUM030101&&&Name:请购单&&&SubSysID:PU&&&AuthID:PU04100101&&&CmdLine:\t");
}

TEST_F(DrillDownTest, LinesOfOneDocumentShowTheirDateAndCodeMerged) {
    // Adds a second line to document 100, which is CK001, for the same plan line; the pane then
    // shows one row for each document line.
    testsupport::DocumentBuilder(account.Db(), testsupport::kStockRecord)
        .Id(100)
        .Line(testsupport::DocumentLine(1002).Item("0101001").Quantity("4").ForPlanLine("P001", "11"))
        .InsertLines();
    planlist::DrillDown pane(state(), false);
    EXPECT_EQ(Shown(pane, planlist::kindOutbound), (std::vector<std::string>{"CK001", "CK001", "CK002"}));
    EXPECT_EQ(pane.VL3.MergeCells(), suite::gridMergeFree);
    EXPECT_TRUE(pane.VL3.MergeCol(1));
    EXPECT_TRUE(pane.VL3.MergeCol(2));
    // The quantity stays unmerged, or two lines of equal quantity would look like one.
    EXPECT_FALSE(pane.VL3.MergeCol(3));
}

}  // namespace
}  // namespace planlisttest
