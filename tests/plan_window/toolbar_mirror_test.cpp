// The hidden command toolbar and the portal toolbar that mirrors it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plan/window/plan_toolbar.h"
#include "suite/base/error.h"
#include "suite/host/portal_toolbar.h"

namespace {

// Binds a portal toolbar to the plan's command toolbar and checks that presses on the portal come
// back as button and item keys. The constructor fills `hidden`, then binds `portal`, whose handler
// appends what it is told to `raised`. Tests set states on `hidden`, call RefreshToolbar so that
// `portal` takes them over, then press and read the result of Press or the contents of `raised`.
// The portal answers from the states it took last, so a change without a refresh is not seen yet.
class Mirror : public ::testing::Test {
protected:
    Mirror() {
        plan::BuildPlanToolbar(hidden);
        portal.OnCommand = [this](int type, const std::string& button, const std::string& item) {
            EXPECT_EQ(type, 0);
            raised.emplace_back(button, item);
        };
        // Bound after the buttons are built, so tests can press at once without a RefreshToolbar
        // of their own.
        portal.BindToolbar(hidden);
    }
    // Declared before `portal`, so it is destroyed after the toolbar that is bound to it.
    suite::CommandToolbar hidden;
    suite::PortalToolbar portal;
    std::vector<std::pair<std::string, std::string>> raised;
};

TEST_F(Mirror, ButtonsByKeyAreTopLevelOnlyAndUnknownKeysThrow) {
    EXPECT_EQ(hidden.Buttons("perview").Caption, "上查");
    EXPECT_THROW(hidden.Buttons("Copyvouch"), suite::Error);
    EXPECT_THROW(hidden.Buttons("Add"), suite::Error) << "keys compare letter case";
    // Positions start at 1, so 0 is refused just as a position past the end is.
    EXPECT_THROW(hidden.Buttons(0), suite::Error);
    EXPECT_THROW(hidden.Buttons(32), suite::Error);
    // An item is looked up within its own button: cplan belongs to localvouch, so asking add for
    // it throws.
    EXPECT_THROW(hidden.Buttons("add").ButtonMenus("cplan"), suite::Error);
    EXPECT_EQ(hidden.Buttons("localvouch").ButtonMenus(2).Key, "next");
}

// The separator takes position 2, so b is at 3 and not at 2. Code that passes a position, as
// EnableButton takes one, has to count separators too.
TEST_F(Mirror, PositionsCountSeparators) {
    suite::CommandToolbar t;
    t.AddButton("a", "A");
    t.AddSeparator();
    t.AddButton("b", "B");
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(t.Buttons(3).Key, "b");
    EXPECT_EQ(t.Buttons(2).Style, suite::ButtonStyle::Separator);
}

TEST_F(Mirror, PressesRaiseTheButtonAndItemKeys) {
    struct {
        const char* button;
        const char* item;
        const char* raisedButton;
        const char* raisedItem;
    } cases[] = {
        {"print", "", "print", ""},
        {"add", "Copyvouch", "add", "Copyvouch"},
        {"localvouch", "cplan", "localvouch", "cplan"},
        // A button whose key is also an item's reports it as the item too.
        {"next", "", "next", "next"},
        {"perview", "", "perview", "perview"},
        // An item named alone is pressed through its button.
        {"Copyvouch", "", "add", "Copyvouch"},
        {"cworkplan", "", "cmakevouch", "cworkplan"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a size of 1 means this one press raised exactly one
        // command.
        raised.clear();
        EXPECT_TRUE(portal.Press(c.button, c.item)) << c.button << " " << c.item;
        // Stops the test here on a mismatch, because the next lines index the first element.
        ASSERT_EQ(raised.size(), 1u) << c.button;
        EXPECT_EQ(raised[0].first, c.raisedButton);
        EXPECT_EQ(raised[0].second, c.raisedItem);
    }
}

TEST_F(Mirror, OnlyVisibleEnabledButtonsAndItemsRaise) {
    hidden.Buttons("del").Enabled = false;
    hidden.Buttons("planexport").Visible = false;
    hidden.Buttons("add").ButtonMenus("Copyvouch").Enabled = false;
    hidden.Buttons("localvouch").Enabled = false;
    portal.RefreshToolbar();
    EXPECT_FALSE(portal.Press("del"));
    EXPECT_FALSE(portal.Press("planexport"));
    EXPECT_FALSE(portal.Press("add", "Copyvouch"));
    EXPECT_FALSE(portal.Press("Copyvouch"));
    // The item cplan was not disabled itself; its disabled button is enough to refuse it.
    EXPECT_FALSE(portal.Press("localvouch", "cplan")) << "an item of a disabled button";
    // This test did not touch submit1: it is hidden as the toolbar was built.
    EXPECT_FALSE(portal.Press("submit1")) << "hidden";
    EXPECT_FALSE(portal.Press("nothing"));
    EXPECT_FALSE(portal.Press("print", "nothing"));
    EXPECT_TRUE(raised.empty());
}

TEST_F(Mirror, ShowsTheStatesOfTheLastRefresh) {
    hidden.Buttons("save").Enabled = false;
    EXPECT_TRUE(portal.Press("save")) << "the mirror still shows the state it took";
    portal.RefreshToolbar();
    EXPECT_FALSE(portal.Press("save"));
    hidden.Buttons("save").Enabled = true;
    // The lag works both ways: enabled again on the hidden toolbar, save stays refused until the
    // portal is refreshed.
    EXPECT_FALSE(portal.Press("save"));
    portal.RefreshToolbar(true);
    EXPECT_TRUE(portal.Press("save"));
}

TEST_F(Mirror, EnableButtonSetsTheHiddenButtonAndTheMirror) {
    int position = 0;
    // EnableButton takes a position and not a key, so the loop looks up where edit stands,
    // counting from 1.
    for (int i = 1; i <= hidden.Count(); ++i)
        if (hidden.Buttons(i).Key == "edit") position = i;
    portal.EnableButton(position, false);
    EXPECT_FALSE(hidden.Enabled("edit"));
    EXPECT_FALSE(portal.Press("edit"));
    portal.EnableButton(position, true);
    // No RefreshToolbar was called in between: EnableButton writes to both toolbars itself.
    EXPECT_TRUE(portal.Press("edit"));
}

TEST_F(Mirror, EnabledKeysAndDrawingShowWhatAPersonCanPress) {
    for (int i = 1; i <= hidden.Count(); ++i) hidden.Buttons(i).Enabled = false;
    hidden.Buttons("add").Enabled = true;
    hidden.Buttons("del").Enabled = false;
    hidden.Buttons("help").Enabled = true;
    portal.RefreshToolbar();
    // An item is listed as button/item after its button. The loop switched off buttons and left
    // their items alone, so Copyvouch comes back as soon as add does.
    EXPECT_EQ(portal.EnabledKeys(), (std::vector<std::string>{"add", "add/Copyvouch", "help"}));
    std::string drawn = portal.Draw();
    // An enabled button is drawn in square brackets with its items after the arrow, a disabled one
    // in round brackets.
    EXPECT_NE(drawn.find("[增加 add ▾复制单据 Copyvouch]"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("(删除 del)"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("submit1"), std::string::npos) << "hidden buttons are not drawn";
}

}  // namespace

namespace {

// A press is taken in any letter case when one button is spelled so; a press that cannot be done
// says whether the button does not exist (naming those there are) or why it is off now.
TEST_F(Mirror, APressThatCannotBeDoneSaysWhy) {
    EXPECT_TRUE(portal.Press("Refresh"));
    EXPECT_EQ(raised.back().first, "refresh");

    const std::string unknown = portal.Refusal("foo");
    // Finding the text at position 0 means the refusal starts with it; the names of the buttons
    // follow.
    EXPECT_EQ(unknown.rfind("没有按钮“foo”。可按的按钮: ", 0), 0u) << unknown;
    EXPECT_NE(unknown.find("save 保存"), std::string::npos) << unknown;

    plan::ApplyToolbarMode(hidden, "over", [] { return false; });
    plan::ShownPlan closed{"5", "演示用户", "演示用户", "0", "0"};
    plan::ApplyPlanStates(hidden, closed, false);
    portal.RefreshToolbar();
    portal.WhyDisabled = [&](const std::string& key) {
        return plan::WhyPlanButtonOff(key, closed, false, false, [](const std::string&) { return true; });
    };
    EXPECT_FALSE(portal.Press("close"));
    EXPECT_EQ(portal.Refusal("close").rfind("按钮“关闭 close”现在不可用: 单据已关闭 (关闭人 演示用户)", 0), 0u)
        << portal.Refusal("close");
    EXPECT_NE(portal.Refusal("Save").find("计划没有在编辑: 先增加 (press add) 或修改 (press edit)"), std::string::npos)
        << portal.Refusal("Save");

    // Neither closed nor verified, so close is now refused for another reason than with the plan
    // above.
    plan::ShownPlan saved{"1", "", "", "0", "0"};
    plan::ApplyPlanStates(hidden, saved, false);
    portal.RefreshToolbar();
    // Set anew because the earlier handler reads `closed`. Both handlers hold references to locals
    // of this test, so they must not be called after it ends.
    portal.WhyDisabled = [&](const std::string& key) {
        return plan::WhyPlanButtonOff(key, saved, false, false, [](const std::string&) { return true; });
    };
    EXPECT_NE(portal.Refusal("submit").find("审批流未发布"), std::string::npos) << portal.Refusal("submit");
    EXPECT_NE(portal.Refusal("close").find("计划未审核: 审核后才能关闭"), std::string::npos) << portal.Refusal("close");
}

}  // namespace
