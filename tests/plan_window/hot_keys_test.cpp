// The plan window's hot keys as a table: key as a person names it, the buttons enabled, whether a
// stored plan is shown while browsing, and the command that runs.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "plan/window/plan_toolbar.h"
#include "suite/controls/forms.h"

namespace {

// The key is written as text, so a row tests the reading of the name as well as the choice of
// command.
struct KeyCase {
    const char* name;
    const char* key;
    std::set<std::string> enabled;  // every other button disabled
    bool browsingShownPlan;
    const char* command;  // "" runs nothing
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }


class HotKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HotKeys, RunTheirCommand) {
    const KeyCase& c = GetParam();
    suite::CommandToolbar t;
    plan::BuildPlanToolbar(t);
    // Sets every button explicitly, so the result does not depend on the states the builder gives
    // them.
    for (int i = 1; i <= t.Count(); ++i) t.Buttons(i).Enabled = c.enabled.count(t.Buttons(i).Key) > 0;
    std::optional<suite::KeyStroke> key = suite::ParseKeyName(c.key);
    // Stops here on an unreadable name, because the next line dereferences the optional.
    ASSERT_TRUE(key) << c.key;
    std::optional<std::string> command = plan::HotKeyCommand(key->KeyCode, key->Shift, t, c.browsingShownPlan);
    // No command and an empty command compare equal here; both count as running nothing.
    EXPECT_EQ(command.value_or(""), c.command);
}

// Not the whole toolbar, only the buttons that the hot keys in the table run. A new hot key's
// button has to be added here, or its row finds the button disabled.
const std::set<std::string> kAll = {"august", "uncheck", "check", "back", "refresh", "firstpage", "prepage",
                                    "lastpage", "nextpage", "close", "open", "help", "locate", "add", "save",
                                    "del", "edit"};

// PgUp and PgDn fall back to the single step when Ctrl is not the only modifier: Ctrl+PgUp is
// firstpage, Ctrl+Shift+PgUp is prepage. Letters have no such fallback, so Ctrl+Shift+P runs
// nothing. The browsing flag decides Del: with it Del runs even when its button is off, without it
// Del does nothing even when the button is on. Ctrl+G and F6 run without it.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeys,
    ::testing::Values(
        KeyCase{"CtrlP", "Ctrl+P", kAll, true, "august"},
        KeyCase{"CtrlQ", "Ctrl+Q", kAll, true, "uncheck"},
        KeyCase{"CtrlU", "Ctrl+U", kAll, true, "check"},
        KeyCase{"CtrlG", "Ctrl+G", kAll, false, "back"},
        KeyCase{"CtrlR", "Ctrl+R", kAll, true, "refresh"},
        KeyCase{"CtrlPgUp", "Ctrl+PgUp", kAll, true, "firstpage"},
        KeyCase{"PgUp", "PgUp", kAll, true, "prepage"},
        KeyCase{"ShiftPgUpIsPrevious", "Shift+PgUp", kAll, true, "prepage"},
        KeyCase{"CtrlShiftPgUpIsPrevious", "Ctrl+Shift+PgUp", kAll, true, "prepage"},
        KeyCase{"CtrlPgDn", "Ctrl+PgDn", kAll, true, "lastpage"},
        KeyCase{"AltPgDnIsNext", "Alt+PgDn", kAll, true, "nextpage"},
        KeyCase{"AltC", "Alt+C", kAll, true, "close"},
        KeyCase{"AltO", "Alt+O", kAll, true, "open"},
        KeyCase{"F3", "F3", kAll, true, "locate"},
        KeyCase{"F5", "F5", kAll, true, "add"},
        KeyCase{"ShiftF5", "Shift+F5", {"add"}, true, "add"},
        KeyCase{"F6", "F6", kAll, false, "save"},
        KeyCase{"F8", "F8", kAll, true, "edit"},
        // Ctrl and Alt count only alone.
        KeyCase{"CtrlShiftP", "Ctrl+Shift+P", kAll, true, ""},
        KeyCase{"CtrlAltU", "Ctrl+Alt+U", kAll, true, ""},
        KeyCase{"AltShiftC", "Alt+Shift+C", kAll, true, ""},
        KeyCase{"CtrlC", "Ctrl+C", kAll, true, ""},
        KeyCase{"PlainP", "P", kAll, true, ""},
        // A disabled button's key runs nothing, and no other row takes it.
        KeyCase{"CtrlPWithAugustDisabled", "Ctrl+P", {"check"}, true, ""},
        KeyCase{"PgDnWithNextDisabled", "PgDn", {"lastpage"}, true, ""},
        KeyCase{"F5WithAddDisabled", "F5", {}, true, ""},
        // F1 always; Del while browsing a shown plan, whatever its button says.
        KeyCase{"F1WithEverythingDisabled", "F1", {}, false, "help"},
        KeyCase{"ShiftF1", "Shift+F1", {}, false, "help"},
        KeyCase{"DelWithItsButtonDisabled", "Del", {}, true, "del"},
        KeyCase{"DelWhileEditingOrEmpty", "Del", kAll, false, ""},
        KeyCase{"Esc", "Esc", kAll, true, ""},
        KeyCase{"Enter", "Enter", kAll, true, ""},
        KeyCase{"F2", "F2", kAll, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The shift mask is a sum: Shift 1, Ctrl 2, Alt 4. Ctrl+Alt+U therefore expects 6 and Alt+Shift+C
// expects 5.
struct NameCase {
    const char* name;
    int code;   // -1: not a key
    int shift;
};

// Names are read without regard to letter case, as "f5" and "ctrl+p" show. Function keys run from
// F1 at 112 to F12 at 123, and F0 and F13 are refused. A modifier without a key, or with more than
// one letter after it, is refused as a whole instead of being read in part.
TEST(KeyNames, GiveKeyCodesAndShiftMasks) {
    const NameCase cases[] = {
        {"F1", 112, 0},         {"F12", 123, 0},      {"f5", 116, 0},          {"ctrl+p", 80, 2},
        {"Shift+PgUp", 33, 1},  {"Ctrl+Alt+U", 85, 6}, {"Alt+Shift+C", 67, 5},  {"PgDn", 34, 0},
        {"Del", 46, 0},         {"Esc", 27, 0},        {"Enter", 13, 0},        {"F13", -1, 0},
        {"F0", -1, 0},          {"Ctrl+", -1, 0},      {"Home", -1, 0},         {"Ctrl+PP", -1, 0},
    };
    for (const NameCase& c : cases) {
        std::optional<suite::KeyStroke> key = suite::ParseKeyName(c.name);
        // A refused name yields no key, so the row ends here: its shift value is not compared, and
        // the checks below would dereference an empty optional.
        if (c.code < 0) {
            EXPECT_FALSE(key) << c.name;
            continue;
        }
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(key->KeyCode, c.code) << c.name;
        EXPECT_EQ(key->Shift, c.shift) << c.name;
    }
}

}  // namespace
