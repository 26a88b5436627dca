// A person's edits and references on the voucher control, and the events the entry rules answer.
#include <gtest/gtest.h>

#include <functional>

#include "suite/services/data_rights.h"
#include "suite/base/error.h"
#include "suite/console/interaction.h"
#include "suite/controls/voucher_control.h"
#include "suite_account.h"
#include "support/fake_host.h"
#include "voucher_fixture.h"

namespace {

using suite::ReferArgs;
using suite::VoucherControl;
using namespace vouchertest;

// ---- check events: previous value, result 0/1/2 -----------------------------------------------

struct CheckCase {
    const char* name;
    int result;                 // what the rule answers
    const char* value;          // what the rule hands back in value; nullptr: leaves it
    const char* ruleWrites;     // what the rule writes into the item itself; nullptr: nothing
    // Text of the item after the edit. The item starts at "3" and "9" is typed, so "3" here means
    // the old text was put back.
    const char* expected;
    bool accepted;
};

// The two handler writes can compete. With result 1 an untouched value leaves the item alone, so a
// rule that wrote "11" keeps "11". With result 2 value is written even when untouched, so the same
// rule ends with the typed "9". With result 0 both are dropped and "3" returns.
const CheckCase kCheckCases[] = {
    {"accepted as typed", 1, nullptr, nullptr, "9", true},
    {"accepted with another value", 1, "10", nullptr, "10", true},
    {"the rule's own write stands when value is unchanged", 1, nullptr, "11", "11", true},
    {"refused", 0, nullptr, nullptr, "3", false},
    {"refused even with another value", 0, "10", "11", "3", false},
    {"result 2 takes value", 2, "10", nullptr, "10", true},
    {"result 2 takes the unchanged value over the rule's write", 2, nullptr, "11", "9", true},
    {"any other result takes a changed value", 7, "10", nullptr, "10", true},
};

// Runs the table through a body cell. Each case gets a fresh control, so neither the previous
// value nor the text of an earlier case can leak into the next one.
TEST(VoucherControlCheck, CellCheckContract) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        VoucherControl vc;
        ShowStored(vc, 1);
        int calls = 0;
        // The handler first checks what the control passes in, then plays the rule of the current
        // case through the two reference arguments and an optional direct write.
        vc.events.BodyCellCheck = [&](std::string& value, int& result, int line, int column, ReferArgs& args) {
            ++calls;
            EXPECT_EQ(value, "9");
            // The answer is preset to 1, so a rule that leaves result untouched accepts the edit.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(line, 2);
            // Columns count from 1 in template order, which makes iquantity column 2 after
            // cinvcode.
            EXPECT_EQ(column, 2);
            EXPECT_EQ(vc.bodyText(2, "iquantity"), "9");  // the item holds the new text during the check
            EXPECT_EQ(vc.PreviousCellValue(), "3");
            // Typed text comes without picked rows. A rule has to test this pointer before using
            // it, because it is set when the check follows a choice from a reference.
            EXPECT_EQ(args.chosenRows, nullptr);
            EXPECT_EQ(args.refId, "");
            args.cancel = -1;  // no effect after a check
            // Writing the same item inside its own check must not start a second check; the count
            // of one call after the edit holds that.
            if (c.ruleWrites) vc.SetBodyText(2, "iquantity", c.ruleWrites);
            // A null entry leaves value at "9", which is how the table tells an unchanged value
            // from a replaced one.
            if (c.value) value = c.value;
            result = c.result;
        };
        EXPECT_EQ(vc.UserEditCell(2, "iquantity", "9"), c.accepted);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(vc.bodyText(2, "iquantity"), c.expected);
    }
}

// Runs the same table through a header item, so both sections must answer the result codes alike.
// The header event names its item by key where the body event gives line and column.
TEST(VoucherControlCheck, HeaderCheckContract) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        VoucherControl vc;
        ShowStored(vc, 1);
        // The stored memo is empty, so it is set to "3" first; the table expects that text back
        // after a refusal.
        vc.SetHeaderText("cmemo", "3");
        vc.events.HeadCellCheck = [&](std::string& key, std::string& value, int& result, ReferArgs& args) {
            EXPECT_EQ(key, "cmemo");
            EXPECT_EQ(value, "9");
            EXPECT_EQ(vc.PreviousCellValue(), "3");
            EXPECT_EQ(args.cancel, 0);
            if (c.ruleWrites) vc.SetHeaderText("cmemo", c.ruleWrites);
            if (c.value) value = c.value;
            result = c.result;
        };
        // The key is given in capitals while the handler expects "cmemo", so the control passes on
        // the item's own spelling.
        EXPECT_EQ(vc.UserEditHeader("CMEMO", "9"), c.accepted);
        EXPECT_EQ(vc.headerText("cmemo"), c.expected);
    }
}

// A typed edit also carries the item's default reference id, so a check can tell which reference
// belongs to the item although no chooser was opened.
TEST(VoucherControlCheck, TheItemsDefaultReferenceReachesTheCheck) {
    VoucherControl vc;
    ShowStored(vc, 1);
    std::string refId;
    vc.events.BodyCellCheck = [&](std::string&, int&, int, int column, ReferArgs& args) {
        refId = args.refId;
        // Column 4 is cwhcode, after cinvcode, iquantity and cbatch.
        EXPECT_EQ(column, 4);
    };
    vc.UserEditCell(1, "cwhcode", "02");
    EXPECT_EQ(refId, "warehouse_AA");
}

// An edit the control itself turns down must stop before the rules hear of it: false comes back,
// neither check event runs, and texts and header mark stay as loaded.
TEST(VoucherControlCheck, RefusedEditsRaiseNoEvent) {
    // Each case pairs one obstacle with the edit it should block. The read-only header item needs
    // no arranging, because its template already closes it.
    struct Case {
        const char* name;
        std::function<void(VoucherControl&)> arrange;
        std::function<bool(VoucherControl&)> edit;
    } cases[] = {
        {"browsing", [](VoucherControl& vc) { vc.SetVoucherState(suite::kVoucherBrowsing); },
         [](VoucherControl& vc) { return vc.UserEditCell(1, "iquantity", "9"); }},
        {"browsing, header", [](VoucherControl& vc) { vc.SetVoucherState(suite::kVoucherBrowsing); },
         [](VoucherControl& vc) { return vc.UserEditHeader("cmemo", "9"); }},
        {"disabled header item", [](VoucherControl& vc) { vc.EnableHeaderItem("cmemo", false); },
         [](VoucherControl& vc) { return vc.UserEditHeader("cmemo", "9"); }},
        {"read-only header item of the template", [](VoucherControl&) {},
         [](VoucherControl& vc) { return vc.UserEditHeader("cdepname", "9"); }},
        {"read-only column", [](VoucherControl& vc) { vc.GetItem("iquantity", 1).Editable = false; },
         [](VoucherControl& vc) { return vc.UserEditCell(1, "iquantity", "9"); }},
        {"locked cell of the current line", [](VoucherControl& vc) { vc.LockCell(1, "iquantity"); },
         [](VoucherControl& vc) { return vc.UserEditCell(1, "iquantity", "9"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherControl vc;
        ShowStored(vc, 1);
        // The obstacle is set up after the voucher is shown, since loading documents clears locks.
        c.arrange(vc);
        int events = 0;
        // Both events share one counter, so a header edit that wrongly raised the body event would
        // show as well.
        vc.events.BodyCellCheck = [&](std::string&, int&, int, int, ReferArgs&) { ++events; };
        vc.events.HeadCellCheck = [&](std::string&, std::string&, int&, ReferArgs&) { ++events; };
        EXPECT_FALSE(c.edit(vc));
        EXPECT_EQ(events, 0);
        EXPECT_EQ(vc.bodyText(1, "iquantity"), "12.5");
        EXPECT_EQ(vc.headerText("cmemo"), "");
        EXPECT_EQ(Marks(vc).first, "");
    }
}

// ---- current line and locks ----------------------------------------------------------------

TEST(VoucherControlLines, LocksOfTheNewCurrentLineClearBeforeTheRowChange) {
    VoucherControl vc;
    ShowStored(vc, 1);
    vc.LockCell(1, "iquantity");
    vc.LockCell(2, "iquantity");
    vc.SetCellBackColor(2, "iquantity", 255);
    int changes = 0;
    vc.events.BodyRowChange = [&] {
        if (++changes > 1) return;
        EXPECT_EQ(vc.row(), 2);
        EXPECT_FALSE(vc.CellLocked(2, "iquantity"));
        EXPECT_FALSE(vc.CellBackColor(2, "iquantity"));
        // Clearing has to come before the event; in the other order this fresh lock would be wiped
        // together with the old ones.
        vc.LockCell(2, "cbatch");  // the rules lock again for the line that became current
    };
    vc.UserSelectLine(2);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(vc.CellLocked(1, "iquantity"));  // another line keeps its locks
    EXPECT_TRUE(vc.CellLocked(2, "cbatch"));
    EXPECT_FALSE(vc.UserEditCell(2, "cbatch", "x"));

    vc.UserSelectLine(2);  // no move, no event
    // Selecting a cell by section, key and line also moves the current line, here from 2 back to
    // 1, and raises the second change.
    vc.SelectCell(1, "cinvcode", 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(vc.row(), 1);
    vc.SelectCell(1, "nosuch", 2);  // a key the lines lack is ignored
    vc.SelectCell(1, "cinvcode", 7);
    vc.AddLine();
    vc.RemoveLine(3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(vc.row(), 1);
}

TEST(VoucherControlLines, EditingTheLineBelowTheLastCreatesIt) {
    VoucherControl vc;
    ShowStored(vc, 2);
    std::vector<int> rowsSeen;
    vc.events.BodyRowChange = [&] { rowsSeen.push_back(vc.row()); };
    vc.events.BodyCellCheck = [&](std::string&, int&, int line, int, ReferArgs&) { EXPECT_EQ(line, 3); };
    EXPECT_TRUE(vc.UserEditCell(3, "cinvcode", "A003"));
    EXPECT_EQ(vc.BodyRowCount(), 3);
    EXPECT_EQ(rowsSeen, std::vector<int>{3});
    // The new line is marked A, not M, although text was written into it.
    EXPECT_EQ(Marks(vc).second, (std::vector<std::string>{"", "", "A"}));
}

TEST(VoucherControlLines, MouseAndPrintSettings) {
    VoucherControl vc;
    ShowStored(vc, 0);
    std::vector<std::pair<int, int>> clicks;
    // The button arrives by reference as a 16-bit integer; the pair stores its value at the time
    // of the event.
    vc.events.GridMouseUp = [&](int section, int16_t& button) { clicks.emplace_back(section, button); };
    vc.UserClick(1, 2);
    vc.UserClick(0, 1);
    // Button 4 raises no event, so the list below holds two clicks out of three.
    vc.UserClick(1, 4);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 2}, {0, 1}}));
    std::string settings;
    vc.events.PrintSettingChange = [&](const std::string& s) { settings = s; };
    vc.UserChangePrintSettings("<Print Orientation=\"2\"/>");
    EXPECT_EQ(settings, "<Print Orientation=\"2\"/>");
}

// ---- reference button ----------------------------------------------------------------------

struct ReferenceTest : ::testing::Test {
    // Declared before the control, so it is destroyed after it; members go in reverse order of
    // declaration.
    suitetest::SuiteAccount account{true};
    std::shared_ptr<testsupport::FakeLogin> login = std::make_shared<testsupport::FakeLogin>();
    suite::ScriptedUi ui;
    VoucherControl vc;
    int checks = 0;
    // Rows handed to the latest check, kept by shared ownership so that a test can still read them
    // after the handler has returned.
    std::shared_ptr<suite::Recordset> checkedRows;
    std::string checkedValue;

    // Fills the tables the references read, then shows the voucher in editing state. The row
    // numbers scripted in the tests are zero-based positions in the rows offered: without a
    // filter, warehouse row 1 is code 02.
    void SetUp() override {
        account.Db().ExecuteScript(
            "INSERT INTO warehouse (cwhcode, cwhname, bmrp) VALUES ('01', '原材料库', 1), ('02', '五金库', 1), "
            "('03', '辅料库', 0);"
            "INSERT INTO department (cdepcode, cdepname, bdepend) VALUES ('0101', '机加车间', 1), "
            "('0102', '装配车间', 1), ('02', '设备部', 1);"
            "INSERT INTO qv_xq (cneedid, cneedname, buse) VALUES ('01', '生产领用', 0), ('02', '设备维修', 1);"
            "INSERT INTO inventory (cinvcode, cinvname) VALUES ('A001', '钢板'), ('A002', '螺栓'), ('A003', '垫圈');");
        login->dbName = account.ConnectionText();
        vc.SetLoginObj(login);
        ShowStored(vc, 1);
        // Default handlers record the check and accept it by leaving value and result alone. A
        // test that needs another answer assigns its own handler, and then checks, checkedValue
        // and checkedRows stay untouched for that section.
        vc.events.BodyCellCheck = [&](std::string& value, int& result, int, int, ReferArgs& args) {
            ++checks;
            checkedValue = value;
            checkedRows = args.chosenRows;
            EXPECT_EQ(result, 1);
        };
        vc.events.HeadCellCheck = [&](std::string&, std::string& value, int&, ReferArgs& args) {
            ++checks;
            checkedValue = value;
            checkedRows = args.chosenRows;
        };
    }
    void TearDown() override { ui.VerifyDone(); }
};

TEST_F(ReferenceTest, ChoiceFillsTheItemAndItsPartnerThenChecks) {
    // The event before the reference sees the current text and the default id, and may change
    // both. Here it changes nothing, so the chooser opens on the warehouses.
    vc.events.BodyBeforeRefer = [&](int line, int column, std::string& value, ReferArgs& args) {
        EXPECT_EQ(line, 1);
        EXPECT_EQ(column, 4);
        EXPECT_EQ(value, "01");
        EXPECT_EQ(args.refId, "warehouse_AA");  // the item's default reference
        EXPECT_EQ(args.cancel, 0);
    };
    // Row 1 of 01, 02, 03 is warehouse 02.
    ui.ExpectChooseRows("仓库档案", std::vector<size_t>{1});
    vc.UserReferCell(1, "cwhcode", ui);
    EXPECT_EQ(vc.bodyText(1, "cwhcode"), "02");
    EXPECT_EQ(vc.bodyText(1, "cwhname"), "五金库");
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(checkedValue, "02");
    ASSERT_TRUE(checkedRows);
    EXPECT_EQ(checkedRows->RecordCount(), 1);
    EXPECT_EQ(checkedRows->Text("cwhcode"), "02");
    // The previous value is the text from before the choice, not what the reference had already
    // put into the item.
    EXPECT_EQ(vc.PreviousCellValue(), "01");
    EXPECT_EQ(Marks(vc).second, (std::vector<std::string>{"M", ""}));
}

TEST_F(ReferenceTest, FromTheNameItemTheNameIsTheItemsOwnColumn) {
    vc.events.BodyBeforeRefer = [&](int, int, std::string&, ReferArgs& args) {
        args.refId = "WAREHOUSE_aa";  // ids compare without regard to case
        // The filter leaves 02 and 03, so row 1 is now warehouse 03.
        args.filter = " cwhcode >= '02' ";
    };
    // The template makes this item read-only, and the reference button does nothing on such an
    // item, so it is opened first.
    vc.GetItem("cwhname", 1).Editable = true;
    ui.ExpectChooseRows("仓库档案", std::vector<size_t>{1});
    vc.UserReferCell(2, "cwhname", ui);
    EXPECT_EQ(vc.bodyText(2, "cwhname"), "辅料库");
    EXPECT_EQ(vc.bodyText(2, "cwhcode"), "03");
    EXPECT_EQ(checkedValue, "辅料库");
}

TEST_F(ReferenceTest, CancelSetTakesTheValueWithoutACheck) {
    vc.events.BodyBeforeRefer = [&](int, int, std::string& value, ReferArgs& args) {
        value = "B9";
        // A nonzero cancel skips the chooser, yet the value the handler set is still written and
        // marks the line. No choice is scripted in ui for that reason.
        args.cancel = -1;
    };
    vc.UserReferCell(2, "cbatch", ui);
    EXPECT_EQ(vc.bodyText(2, "cbatch"), "B9");
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(Marks(vc).second, (std::vector<std::string>{"", "M"}));
}

TEST_F(ReferenceTest, NoReferenceIdDoesNothing) {
    // Without an id and without cancel the handler's value is dropped, unlike in the case with
    // cancel set.
    vc.events.BodyBeforeRefer = [&](int, int, std::string& value, ReferArgs&) { value = "ignored"; };
    vc.UserReferCell(1, "cbatch", ui);
    EXPECT_EQ(vc.bodyText(1, "cbatch"), "");
    EXPECT_EQ(checks, 0);
}

TEST_F(ReferenceTest, ACancelledChoiceChangesNothing) {
    // An empty optional stands for a person who closes the chooser without picking a row.
    ui.ExpectChooseRows("仓库档案", std::nullopt);
    vc.UserReferCell(1, "cwhcode", ui);
    EXPECT_EQ(vc.bodyText(1, "cwhcode"), "01");
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(Marks(vc).second, (std::vector<std::string>{"", ""}));
}

TEST_F(ReferenceTest, ACheckAnsweringZeroRestoresTheItem) {
    vc.events.BodyCellCheck = [&](std::string&, int& result, int, int, ReferArgs&) { result = 0; };
    // Row 2 is warehouse 03. The choice passes through the item before the check, and the answer 0
    // brings back 01.
    ui.ExpectChooseRows("仓库档案", std::vector<size_t>{2});
    vc.UserReferCell(1, "cwhcode", ui);
    EXPECT_EQ(vc.bodyText(1, "cwhcode"), "01");
}

TEST_F(ReferenceTest, SeveralInventoryRowsReachTheCheckPositionedOnTheFirst) {
    vc.events.BodyBeforeRefer = [&](int, int, std::string&, ReferArgs& args) {
        // Several rows may be picked. The filter leaves A002 and A003, so picking rows 1 and 0
        // yields A003 first, then A002.
        args.multiSelect = 1;
        args.filter = "#FN[cinvcode] <> 'A001'";
    };
    vc.events.BodyCellCheck = [&](std::string& value, int&, int, int, ReferArgs& args) {
        // A failed assertion leaves only this handler, which is enough to keep the lines below
        // from following a null pointer.
        ASSERT_TRUE(args.chosenRows);
        EXPECT_EQ(args.chosenRows->RecordCount(), 2);
        EXPECT_EQ(args.chosenRows->Position(), 0u);
        EXPECT_EQ(args.chosenRows->Text("cinvcode"), "A003");  // in the order chosen
        EXPECT_EQ(value, "A003");
    };
    ui.ExpectChooseRows("存货档案", std::vector<size_t>{1, 0});
    vc.UserReferCell(2, "cinvcode", ui);
    EXPECT_EQ(vc.bodyText(2, "cinvcode"), "A003");
}

TEST_F(ReferenceTest, HeaderRequirementTypeFillsCodeAndName) {
    vc.events.HeadBeforeRefer = [&](const std::string& key, std::string&, ReferArgs& args) {
        EXPECT_EQ(key, "crdcode");
        args.refId = "qvxq_HH";
        // Only type 01 has buse 0, so the list shrinks to one row and row 0 is that type.
        args.filter = " buse=0 ";
    };
    ui.ExpectChooseRows("需求类型", std::vector<size_t>{0});
    vc.UserReferHeader("crdcode", ui);
    EXPECT_EQ(vc.headerText("crdcode"), "01");
    EXPECT_EQ(vc.headerText("crdname"), "生产领用");
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(Marks(vc).first, "M");
}

TEST_F(ReferenceTest, DepartmentRightsNarrowTheRowsWhenAsked) {
    // The user is restricted and then granted 0102 and 02. Restriction alone does not narrow the
    // chooser; the reference settings must ask for it too.
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "0102");
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "02");
    vc.events.HeadBeforeRefer = [&](const std::string&, std::string&, ReferArgs& args) {
        args.settings = "<Ref><RefSet bAuth=\"1\" /></Ref>";
    };
    ui.ExpectChooseRows("部门档案", std::vector<size_t>{0});
    vc.UserReferHeader("cdepcode", ui);
    EXPECT_EQ(vc.headerText("cdepcode"), "0102");  // 0101 is not offered
    EXPECT_EQ(vc.headerText("cdepname"), "装配车间");

    // Same user, same grants, but bAuth is 0: all three departments are offered and row 0 is 0101
    // again.
    vc.events.HeadBeforeRefer = [&](const std::string&, std::string&, ReferArgs& args) {
        args.settings = "<Ref><RefSet bAuth=\"0\" /></Ref>";
    };
    ui.ExpectChooseRows("部门档案", std::vector<size_t>{0});
    vc.UserReferHeader("cdepcode", ui);
    EXPECT_EQ(vc.headerText("cdepcode"), "0101");
}

TEST_F(ReferenceTest, NoButtonWhileBrowsingOrOnAReadOnlyItem) {
    int before = 0;
    vc.events.BodyBeforeRefer = [&](int, int, std::string&, ReferArgs&) { ++before; };
    vc.events.HeadBeforeRefer = [&](const std::string&, std::string&, ReferArgs&) { ++before; };
    // These two calls run while the voucher is still being edited, so only the read-only flag can
    // stop them. The browsing state is tested afterwards on an item that is otherwise open.
    vc.UserReferCell(1, "cwhname", ui);
    vc.UserReferHeader("cdepname", ui);
    vc.SetVoucherState(suite::kVoucherBrowsing);
    vc.UserReferCell(1, "cwhcode", ui);
    EXPECT_EQ(before, 0);
}

TEST_F(ReferenceTest, AnUnknownReferenceIdThrows) {
    // The item has no reference of its own, so the bad id comes from the rule alone. It is
    // reported as an error, not treated like a missing id.
    vc.events.BodyBeforeRefer = [&](int, int, std::string&, ReferArgs& args) { args.refId = "nosuch_ref"; };
    EXPECT_THROW(vc.UserReferCell(1, "cbatch", ui), suite::Error);
}

}  // namespace
