// The quota window's buttons: the toolbar's layout, its modes and the states of the shown voucher
// as tables; hot keys; and which buttons a person can press as the window moves through its
// states, with the rights each command holds on its way out.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "quota/quota_toolbar.h"
#include "quota_fixture.h"
#include "support/toolbar_modes.h"
#include "suite/controls/forms.h"

namespace quotatest {
namespace {

using testsupport::EnabledButtons;
using testsupport::ModeCase;
using testsupport::Without;

// Whether the buttons start enabled matters to each table below, because a mode or state sets only
// some of them and the rest show the starting value.
suite::CommandToolbar Toolbar(bool enabled) { return testsupport::BuiltToolbar(quota::BuildQuotaToolbar, enabled); }

// Expected sets taken from this by Without name only the buttons that go off. A button added to
// the layout is then expected to stay on unless the table says otherwise.
std::set<std::string> AllKeys() { return EnabledButtons(Toolbar(true)); }

// Positions count from 1 and a separator takes one too, so inserting a button shifts every later
// number, including 30 to 32, which the tables below speak of.
TEST(QuotaToolbar, ThirtyTwoPositionsWithTheirSeparatorsAndHiddenButtons) {
    suite::CommandToolbar t;
    quota::BuildQuotaToolbar(t);
    ASSERT_EQ(t.Count(), 32);
    EXPECT_EQ(t.Buttons(5).Style, suite::ButtonStyle::Separator);
    EXPECT_EQ(t.Buttons(19).Style, suite::ButtonStyle::Separator);
    EXPECT_EQ(t.Buttons(21).Key, "add");
    EXPECT_EQ(t.Buttons(29).Key, "localvouch");
    EXPECT_EQ(t.Buttons(32).Key, "help");
    std::set<std::string> hidden;
    for (const auto& b : t.All())
        if (!b.Visible) hidden.insert(b.Key);
    // Hidden and disabled are separate: "august" and "close" are invisible here yet appear among
    // the enabled keys further down. Comparing whole sets makes the test fail both when a button
    // becomes hidden and when one becomes visible.
    EXPECT_EQ(hidden, (std::set<std::string>{"submit1", "august", "close", "open", "submit", "cancel", "seekcheck",
                                             "makevouch", "localvouch", "perview", "next"}));
    // The copy item of "add" cannot be chosen: "add" is no drop-down button.
    EXPECT_FALSE(t.Buttons("add").ButtonMenus("Copyvouch").Visible);
}

class QuotaToolbarModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(QuotaToolbarModes, SetTheButtons) {
    testsupport::ExpectToolbarMode(GetParam(), quota::BuildQuotaToolbar, quota::ApplyToolbarMode);
}

// What "over" itself turns on, since the case that uses this set unchanged starts with every
// button off. "help" is missing because the mode does not touch it: it stays off here and stays on
// in the case that starts from all on.
const std::set<std::string> kOverOn = {"print",   "printview", "export",   "august",    "check", "close",
                                       "firstpage", "prepage", "nextpage", "lastpage",  "seekcheck", "locate",
                                       "refresh", "add",       "edit",     "del",       "perview", "next",
                                       "localvouch"};

// One starting state cannot tell a button that a mode turns on from one it leaves alone, so
// "start" and "over" are each run from both. For "start", "save" is on in both results, so the
// mode sets it; "help" is on only when it was on before, so the mode leaves it.
INSTANTIATE_TEST_SUITE_P(
    Modes, QuotaToolbarModes,
    ::testing::Values(
        // Positions 30 to 32 keep their state: from all on, "perview", "next" and "help" stay on.
        ModeCase{"start_from_all_on", "start", true, false,
                 {"save", "back", "addarow", "deletearow", "makevouch", "perview", "next", "help"}},
        ModeCase{"start_from_all_off", "start", false, false, {"save", "back", "addarow", "deletearow", "makevouch"}},
        ModeCase{"over_without_flow", "over", false, false, kOverOn},
        ModeCase{"over_with_flow", "over", false, true,
                 [] {
                     std::set<std::string> s = kOverOn;
                     // With the flow flag these two come on as well. Without it they are switched
                     // off rather than left alone, as the next case shows by starting from all on
                     // and losing both.
                     s.insert({"submit", "cancel"});
                     return s;
                 }()},
        ModeCase{"over_turns_edit_buttons_off", "over", true, false,
                 Without(AllKeys(), {"uncheck", "open", "makevouch", "save", "back", "addarow", "deletearow", "submit",
                                     "cancel"})},
        ModeCase{"other_text_changes_nothing", "else", true, true, AllKeys()}),
    [](const auto& info) { return std::string(info.param.name); });

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its table.
struct StateCase {
    const char* name;
    // First what identifies the stored quota, empty when none is shown, then its verifier.
    quota::ShownQuota shown;
    bool startEnabled;
    std::set<std::string> enabled;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the namespace of StateCase.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class QuotaShownStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(QuotaShownStates, SetTheButtons) {
    const StateCase& c = GetParam();
    suite::CommandToolbar t = Toolbar(c.startEnabled);
    quota::ApplyQuotaStates(t, c.shown);
    EXPECT_EQ(EnabledButtons(t), c.enabled);
}

// A stored quota changes few buttons. Unverified from all off gives just "august" and "check";
// from all on it loses only "uncheck", so "submit" and "cancel" are left alone there, while a
// verified quota turns them off. A verifier of two spaces counts as none. With an empty first
// field the verifier is ignored, even when a name is given.
INSTANTIATE_TEST_SUITE_P(
    States, QuotaShownStates,
    ::testing::Values(
        StateCase{"unverified_from_all_off", {"1", ""}, false, {"august", "check"}},
        StateCase{"verified_from_all_on", {"1", "张三"}, true, Without(AllKeys(), {"august", "check", "submit", "cancel"})},
        StateCase{"blank_verifier_is_unverified", {"1", "  "}, true, Without(AllKeys(), {"uncheck"})},
        // Nothing stored shown: what an empty window offers; 30 to 32 keep their state.
        StateCase{"nothing_shown_from_all_on",
                  {"", ""},
                  true,
                  {"print", "printview", "export", "lastpage", "locate", "refresh", "add", "perview", "next", "help"}},
        StateCase{"nothing_shown_from_all_off",
                  {"", "张三"},
                  false,
                  {"print", "printview", "export", "lastpage", "locate", "refresh", "add", "perview", "next"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two flags vary independently, so a row can show which of them a key obeys.
struct KeyCase {
    const char* name;
    const char* key;
    bool buttonOn;  // every button enabled, or every button disabled
    bool browsingStored;
    const char* command;  // nullptr: none
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class QuotaHotKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(QuotaHotKeys, RunTheirCommand) {
    const KeyCase& c = GetParam();
    suite::CommandToolbar t = Toolbar(c.buttonOn);
    std::optional<suite::KeyStroke> key = suite::ParseKeyName(c.key);
    // Stops the test on a key name that does not parse, because the optional is dereferenced right
    // after.
    ASSERT_TRUE(key);
    std::optional<std::string> command = quota::HotKeyCommand(key->KeyCode, key->Shift, t, c.browsingStored);
    // A std::string cannot be built from a null pointer, so "no command" needs its own branch.
    // There *command is evaluated only if the check fails, which is when the optional holds a
    // value.
    if (c.command)
        EXPECT_EQ(command, std::optional<std::string>(c.command));
    else
        EXPECT_FALSE(command) << *command;
}

// Three rules show in the rows. F1 works even with its button off. Del ignores the button and asks
// only whether a stored quota is being browsed. The other keys need their button on. Modifiers
// count too: Ctrl+Shift+U is not Ctrl+U, while PgUp with Shift still means one step back and only
// Ctrl goes to the first.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuotaHotKeys,
    ::testing::Values(KeyCase{"F1_always", "F1", false, false, "help"},
                      KeyCase{"F3_locate", "F3", true, false, "locate"},
                      KeyCase{"F3_button_off", "F3", false, true, nullptr},
                      KeyCase{"F5_add", "Shift+F5", true, false, "add"},
                      KeyCase{"F6_save", "F6", true, false, "save"},
                      KeyCase{"F8_edit", "F8", true, false, "edit"},
                      KeyCase{"Del_browsing_stored_button_off", "Del", false, true, "del"},
                      KeyCase{"Del_not_browsing", "Del", true, false, nullptr},
                      KeyCase{"CtrlU_check", "Ctrl+U", true, false, "check"},
                      KeyCase{"CtrlQ_uncheck", "Ctrl+Q", true, false, "uncheck"},
                      KeyCase{"CtrlG_back", "Ctrl+G", true, false, "back"},
                      KeyCase{"CtrlR_refresh", "Ctrl+R", true, false, "refresh"},
                      KeyCase{"CtrlP_august", "Ctrl+P", true, false, "august"},
                      KeyCase{"CtrlC_close", "Ctrl+C", true, false, "close"},
                      KeyCase{"CtrlShiftU_nothing", "Ctrl+Shift+U", true, false, nullptr},
                      KeyCase{"U_alone_nothing", "U", true, false, nullptr},
                      KeyCase{"CtrlPgUp_first", "Ctrl+PgUp", true, false, "firstpage"},
                      KeyCase{"ShiftPgUp_previous", "Shift+PgUp", true, false, "prepage"},
                      KeyCase{"AltPgDn_next", "Alt+PgDn", true, false, "nextpage"},
                      KeyCase{"CtrlPgDn_last", "Ctrl+PgDn", true, false, "lastpage"},
                      KeyCase{"PgDn_button_off", "PgDn", false, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the window through its states ----------------------------------------------------------

class QuotaWindowButtons : public QuotaTest {};

TEST_F(QuotaWindowButtons, FollowTheWindowThroughAddSaveAndBack) {
    Store({1, "Q001", true, {{1, "0101", "01", "100"}}});
    quota::FrmInfor& w = Open();
    // The window opens empty although a quota is stored; nothing is loaded until the person steps
    // to it.
    EXPECT_EQ(Pressable(w.HXToolbar1), kEmptyWindow);
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"});

    Do(w, "press add");
    EXPECT_EQ(Pressable(w.HXToolbar1), kEditing);
    // The right of "add" comes on top of the window's own and is held for as long as the adding
    // lasts, not just while the command runs.
    EXPECT_EQ(HeldRights(), (std::set<std::string>{"ST090900", "ST090901"}));

    // Abandoning answered No keeps the edit, and its right.
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::No);
    Do(w, "key Ctrl+G");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherAdding);
    EXPECT_TRUE(HeldRights().count("ST090901"));

    // The answer is scripted before the press because the question comes up while the command is
    // running.
    ui.ExpectMessage("确实要放弃对该单据的操作吗?", suite::MsgAnswer::Yes);
    Do(w, "press back");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(Pressable(w.HXToolbar1), kEmptyWindow) << "a new voucher abandoned leaves an empty one";
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"});

    // "lastpage" is among the buttons an empty window offers, so its hot key works here and
    // reaches the only stored quota.
    Do(w, "key Ctrl+PgDn");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "Q001");
    EXPECT_EQ(Pressable(w.HXToolbar1), kVerifiedQuota);
}

TEST_F(QuotaWindowButtons, RefusedCommandsGiveTheirRightsBack) {
    Store({1, "Q001", true, {{1, "0101", "01", "100"}}});
    Store({2, "Q002", false, {{2, "0101", "01", "100"}}});
    quota::FrmInfor& w = OpenQuota(1);
    ui.ExpectNotice("单据已审核,弃审后才能修改!");
    // "edit" stays enabled on a verified quota, so the refusal has to come from the command
    // itself, after the key has been accepted.
    Do(w, "key F8");
    ui.ExpectNotice("单据已审核,不能删除!");
    Do(w, "key Del");
    Do(w, "key PgDn");
    ASSERT_EQ(w.ctlVoucher1.headerText("ccode"), "Q002");
    ui.ExpectNotice("单据未审核,不能弃审!");
    // "uncheck" is off while an unverified quota is shown, so neither button nor hot key would get
    // through; calling the handler directly reaches the command's own check.
    w.HXToolbar1_OnCommand(0, "uncheck", "");
    // Checked once after all three refusals: a right kept by any of them would still be in the
    // set.
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"});
}

TEST_F(QuotaWindowButtons, ARightHeldByAnotherStationRefusesTheCommand) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    suite::ScriptedUi otherUi;
    testsupport::Station other(account, "B", otherUi);
    // The other station takes the right that "check" needs, so the window's attempt must fail and
    // name the holder.
    ASSERT_TRUE(other.login->TaskExec("ST090904", -1));

    quota::FrmInfor& w = OpenQuota(1);
    ui.ExpectNotice("[部门费用定额]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试");
    Do(w, "press check");
    EXPECT_EQ(Value("select coalesce(verify, '') from QV_Information"), "");
}

TEST_F(QuotaWindowButtons, CopyItemAndCommandlessButtonsDoNothing) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    quota::FrmInfor& w = OpenQuota(1);
    // The same keys as the hidden buttons of the layout test, sent straight to the handler because
    // nobody can press them.
    for (const char* key : {"submit1", "august", "close", "open", "submit", "cancel", "seekcheck", "makevouch",
                            "localvouch", "perview", "next"})
        w.HXToolbar1_OnCommand(0, key, "");
    // The third argument names the menu item. If it were ignored this would run as a plain "add",
    // leaving the window adding and holding ST090901.
    w.HXToolbar1_OnCommand(0, "add", "Copyvouch");
    EXPECT_EQ(w.ctlVoucher1.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(HeldRights(), std::set<std::string>{"ST090900"});
    EXPECT_EQ(Pressable(w.HXToolbar1), kUnverifiedQuota);
}

TEST_F(QuotaWindowButtons, ClosingWhileAddingAsksToSave) {
    quota::FrmInfor& w = Open();
    Do(w, "press add");
    // Cancel keeps the tab; a Yes whose save is refused keeps it too.
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::Cancel);
    EXPECT_FALSE(station.portal->CloseTab(0));
    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::Yes);
    // The new voucher has no lines, so the save is refused and the tab must stay open, otherwise
    // the entry would be lost.
    ui.ExpectNotice("没有表体数据!");
    EXPECT_FALSE(station.portal->CloseTab(0));
    // The adding goes on after both failed closings, so its right must still be held.
    EXPECT_TRUE(HeldRights().count("ST090901"));

    ui.ExpectMessage("是否保存对当前单据的编辑？", suite::MsgAnswer::No);
    EXPECT_TRUE(station.portal->CloseTab(0));
    EXPECT_TRUE(HeldRights().empty()) << "the window gives back what it held";
    // Neither the refused save nor the answer No may leave a header row behind.
    EXPECT_EQ(Count("select count(*) from QV_Information"), 0);
}

}  // namespace
}  // namespace quotatest
