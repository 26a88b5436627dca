// Cells locked by a line's unit group and origin, the lines' context menu and the current stock
// shown by a click on a line.
#include "plan_rules/rules_fixture.h"

namespace rulestest {
namespace {

// Checks which cells of a line are closed to the person, what the context menu enables and which
// stock a click shows. The locks depend on the current line, so the tests type items, change cells
// and then use Revisit to make the line current before reading them. Expected locks and menu keys
// are compared as one comma-separated text, which makes their order count too. Clicks go through
// UserClick, whose first argument tells a line (1) from the header (0) and whose second tells left
// (1) from right (2).
class LocksMenuTest : public RulesTest {
protected:
    // Three lines: one unit, fixed rate, floating rate.
    void ThreeLines() {
        TypeItem(1, "0101001");
        TypeItem(2, "0101003");
        TypeItem(3, "0201003");
    }
    std::string Enabled() {
        const plan::PlanLineMenu& m = Rules().menu_right;
        std::string out;
        // Keys come in the menu's own order with commas between them, and a menu with nothing
        // enabled gives an empty text.
        for (const suite::MenuEntry& e : m.Entries())
            if (e.enabled) out += (out.empty() ? "" : ",") + e.key;
        return out;
    }
};

TEST_F(LocksMenuTest, PiecesAndRateAreLockedByTheLinesUnitGroup) {
    ThreeLines();
    const std::pair<int, const char*> cases[] = {{1, "inum,iinvexchrate"}, {2, "iinvexchrate"}, {3, ""}};
    for (const auto& [line, locks] : cases) {
        Revisit(line);
        EXPECT_EQ(Locks(line), locks) << line;
        // The three cells have the same colour on all three lines, locked or not, so colour does
        // not tell the person what is closed.
        EXPECT_EQ(Ctl().CellBackColor(line, "inum"), 16777215L) << line;
        EXPECT_EQ(Ctl().CellBackColor(line, "iinvexchrate"), 16777215L) << line;
        EXPECT_EQ(Ctl().CellBackColor(line, "iquantity"), 16777215L) << line;
    }
    // The person finds them so.
    EXPECT_FALSE(Ctl().UserEditCell(1, "inum", "2"));
    EXPECT_FALSE(Ctl().UserEditCell(2, "iinvexchrate", "7"));
    EXPECT_TRUE(Ctl().UserEditCell(2, "inum", "2"));
    EXPECT_TRUE(Ctl().UserEditCell(3, "iinvexchrate", "90"));
}

// The locks follow the item typed into the line, at once: the line need not be left and entered
// again, and another item on the same line opens or closes them as its unit group says.
TEST_F(LocksMenuTest, TheLocksFollowTheItemJustTyped) {
    // The first item comes back at the end to show that pieces closed by 0101001 are opened again,
    // not only closed.
    const std::pair<const char*, const char*> cases[] = {
        {"0101003", "iinvexchrate"}, {"0101001", "inum,iinvexchrate"}, {"0201003", ""}, {"0101003", "iinvexchrate"}};
    for (const auto& [item, locks] : cases) {
        Ctl().UserEditCell(1, "cinvcode", item);
        EXPECT_EQ(Ctl().bodyText(1, "cinvcode"), item);
        EXPECT_EQ(Locks(1), locks) << item;
    }
    EXPECT_TRUE(Ctl().UserEditCell(1, "inum", "2"));
}

TEST_F(LocksMenuTest, ALineFromAWorkPlanKeepsItsItemAndQuantity) {
    ThreeLines();
    Ctl().SetBodyText(3, "cplanautoid", "77");
    Ctl().SetBodyText(2, "cplanautoid", "78");
    Revisit(3);
    EXPECT_EQ(Locks(3), "iquantity,cinvcode");
    Revisit(2);
    EXPECT_EQ(Locks(2), "iinvexchrate,iquantity,cinvcode");
    EXPECT_FALSE(Ctl().UserEditCell(2, "iquantity", "5"));
}

TEST_F(LocksMenuTest, AWorkPlanLineIsLockedAlsoWhenItsUnitHasNoGroup) {
    TypeItem(1, "0101003");
    // With no group found for this unit, nothing is locked or coloured on its account, but the
    // work plan's locks must not be skipped along with that.
    Ctl().SetBodyText(1, "cassunit", "9999");
    Ctl().SetBodyText(1, "cplanautoid", "77");
    Revisit(1);
    EXPECT_EQ(Locks(1), "iquantity,cinvcode");
    EXPECT_EQ(Ctl().CellBackColor(1, "inum"), std::nullopt);
}

TEST_F(LocksMenuTest, TheRowChangeMakesThePiecesEditableAgainOnlyOutsideApproving) {
    ThreeLines();
    // Editable belongs to the whole column, unlike the locks, which belong to one line. While it
    // is false, no line takes pieces, whatever its locks say.
    Ctl().GetItem("inum", 1).Editable = false;
    Revisit(3);
    EXPECT_TRUE(Ctl().GetItem("inum", 1).Editable);
    EXPECT_TRUE(Ctl().UserEditCell(3, "inum", "2"));

    // Approving quantities: only the approved quantity is open, whatever line becomes current.
    voucher->m_bApproving = -1;
    for (const char* key : {"inum", "iinvexchrate", "iquantity"}) Ctl().GetItem(key, 1).Editable = false;
    for (int line : {3, 2, 1}) {
        Revisit(line);
        EXPECT_FALSE(Ctl().GetItem("inum", 1).Editable) << line;
        EXPECT_FALSE(Ctl().UserEditCell(line, "inum", "5")) << line;
        EXPECT_FALSE(Ctl().UserEditCell(line, "iinvexchrate", "5")) << line;
    }
}

TEST_F(LocksMenuTest, AVoucherWithoutLinesHasNothingToLock) {
    ASSERT_EQ(Ctl().row(), 0);
    // Called directly, since there is no line to enter. With row 0 it must return before any work
    // is recorded.
    Rules().BodyRowChange();
    EXPECT_EQ(Calls("PlanEntryRules", "BodyRowChange"), 0u);
}

struct MenuCase {
    const char* what;
    int state;
    const char* verifier;
    const char* closer;
    const char* enabled;
};

TEST_F(LocksMenuTest, TheMenuOffersWhatTheVouchersStateAllows) {
    const MenuCase cases[] = {
        {"adding", 2, "", "", "menu_editdate"},
        {"editing a verified plan", 1, "审核人", "", "menu_editdate"},
        {"browsing, verified, open line", 0, "审核人", "", "rowclose"},
        {"browsing, verified, closed line", 0, "审核人", "关闭人", "rowopen"},
        {"browsing, not verified", 0, "", "关闭人", ""},
    };
    TypeItem(1, "0101001");
    for (const MenuCase& c : cases) {
        Ctl().SetVoucherState(c.state);
        Ctl().SetHeaderText("chandler", c.verifier);
        Ctl().SetBodyText(1, "cbcloser", c.closer);
        // Reset for each case, because the count would otherwise run on. The menu pops up even in
        // the last case, where no entry is enabled.
        popups = 0;
        Ctl().UserClick(1, 2);
        EXPECT_EQ(Enabled(), c.enabled) << c.what;
        EXPECT_EQ(popups, 1) << c.what;
    }
}

TEST_F(LocksMenuTest, TheMenuPopsUpOnlyOverALine) {
    Ctl().UserClick(1, 2);  // no line yet
    EXPECT_EQ(popups, 0);
    TypeItem(1, "0101001");
    Ctl().UserClick(0, 2);  // over the header
    EXPECT_EQ(popups, 0);
    Ctl().UserClick(1, 2);
    EXPECT_EQ(popups, 1);
}

TEST_F(LocksMenuTest, ALeftClickShowsTheCurrentStockOfTheLinesItem) {
    // Neither row may count: one has isotype 2, the other an isodid. With both, the stock would
    // read 3801 instead of 2800.
    Db().Execute("insert into CurrentStock (cWhCode, cInvCode, iQuantity, isotype, isodid) values"
                 " ('02', '0201001', 1000, 2, NULL), ('02', '0201001', 1, 0, 'SO-9')");
    TypeItem(1, "0201001");
    Ctl().SetBodyText(2, "cinvcode", "");
    TypeItem(3, "0202002");
    // Deleted only after the item is typed, so the click must read the table afresh. An item with
    // no stock rows shows 0, not an empty text.
    Db().Execute("delete from CurrentStock where cInvCode = '0202002'");

    const std::pair<int, const char*> cases[] = {{1, "2800"}, {2, "0"}, {3, "0"}};
    for (const auto& [line, stock] : cases) {
        // A mark no stock can equal, so that a click that wrote nothing would be noticed.
        Ctl().SetHeaderText("currentquantity", "x");
        Revisit(line);
        Ctl().UserClick(1, 1);
        EXPECT_EQ(Head("currentquantity"), stock) << line;
    }
    // Also while browsing, and not over the header.
    Ctl().SetVoucherState(suite::kVoucherBrowsing);
    Revisit(1);
    Ctl().UserClick(1, 1);
    EXPECT_EQ(Head("currentquantity"), "2800");
    Ctl().SetHeaderText("currentquantity", "x");
    Ctl().UserClick(0, 1);
    EXPECT_EQ(Head("currentquantity"), "x");
}

}  // namespace
}  // namespace rulestest
