/*
 * Drives the form controls by setters, which stand for the window's own code, and by the User
 * calls, which stand for the person at the screen. Handlers put on Click and Change count or
 * record, so both the state of a control and the number of its events are checked. The last test
 * runs a menu through a scripted UI, where the choices are queued before the popups that take
 * them.
 */
#include "suite/controls/form_controls.h"

#include <gtest/gtest.h>

#include "suite/base/error.h"
#include "suite/console/interaction.h"

namespace {

TEST(FormControls, DropDownListsClickAlsoWhenTheWindowChooses) {
    suite::ComboBox box;
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    for (const char* t : {"", "计划价法", "全月平均法"}) box.AddItem(t);
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(box.Text(), "");
    box.SetListIndex(1);
    EXPECT_EQ(box.Text(), "计划价法");
    EXPECT_TRUE(box.UserChoose("全月平均法"));
    EXPECT_FALSE(box.UserChoose("移动平均法"));
    EXPECT_FALSE(box.UserChoose(3));
    box.Enabled = false;
    EXPECT_FALSE(box.UserChoose(0));
    // SetListIndex(1) gave the first click and the accepted UserChoose the second. An unlisted
    // text, index 3 where the last is 2, and a disabled box give none.
    EXPECT_EQ(clicks, 2);
    EXPECT_THROW(box.SetListIndex(3), suite::Error);
    box.Clear();
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(box.ListIndex(), -1);
}

TEST(FormControls, CheckBoxesAndOptionGroups) {
    suite::CheckBox check;
    int checks = 0;
    check.Click = [&] { ++checks; };
    check.SetValue(suite::vbChecked);
    check.SetValue(suite::vbChecked);  // unchanged: no click
    EXPECT_TRUE(check.UserClick());
    EXPECT_EQ(check.Value(), suite::vbUnchecked);
    EXPECT_EQ(checks, 2);

    suite::OptionButton save, verify, other;
    suite::OptionButton::Group({&save, &verify});
    std::vector<std::string> clicks;
    save.Click = [&] { clicks.push_back("save"); };
    verify.Click = [&] { clicks.push_back("verify"); };
    save.SetValue(true);
    verify.UserClick();
    other.SetValue(true);  // another group
    EXPECT_FALSE(save.Value());
    EXPECT_TRUE(verify.Value());
    EXPECT_TRUE(other.Value());
    verify.SetValue(true);  // already chosen
    EXPECT_EQ(clicks, (std::vector<std::string>{"save", "verify"}));
}

TEST(FormControls, TextBoxesTabsAndFocus) {
    suite::TextBox text;
    int changes = 0;
    text.Change = [&] { ++changes; };
    text.MaxLength = 3;
    text.Text = "200";  // the window's write
    EXPECT_TRUE(text.UserType("12345"));
    EXPECT_EQ(text.Text, "123");
    text.Locked = true;
    EXPECT_FALSE(text.UserType("9"));
    // Only the accepted typing counts: writing Text directly raises no Change, nor does typing
    // refused by a locked box.
    EXPECT_EQ(changes, 1);

    suite::TabControl tabs;
    tabs.AddTab("选项");
    tabs.AddTab("EXCEL计划导入设置");
    std::vector<int> left;
    tabs.Click = [&](int before) { left.push_back(before); };
    tabs.SetTabVisible(1, false);
    EXPECT_FALSE(tabs.UserSelectTab(1));
    // A hidden tab is closed to the user but not to the code. Click is given the index of the tab
    // being left, here 0.
    tabs.SetTab(1);
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(left, std::vector<int>{0});

    suite::FocusOrder focus;
    std::vector<std::string> seen;
    for (const char* name : {"RefEdit1", "RefEdit2", "cmdOk"})
        focus.Add(name, [&seen, name] { seen.push_back(std::string("got ") + name); },
                  [&seen, name] { seen.push_back(std::string("lost ") + name); });
    focus.SetFocus("RefEdit2");
    // Tab follows the order of Add and wraps: RefEdit2, cmdOk, then RefEdit1. The old control's
    // lost handler runs before the new one's got handler.
    focus.SendTab();
    focus.SendTab();
    EXPECT_EQ(focus.Focused(), "RefEdit1");
    EXPECT_EQ(seen, (std::vector<std::string>{"got RefEdit2", "lost RefEdit2", "got cmdOk", "lost cmdOk",
                                               "got RefEdit1"}));
    EXPECT_THROW(focus.SetFocus("nothing"), suite::Error);
}

TEST(FormControls, ContextMenuRunsTheChosenEntry) {
    suite::MenuControl menu;
    std::vector<std::string> ran;
    menu.AddEntry("date", "批改需求日期", [&] { ran.push_back("date"); });
    menu.AddEntry("close", "行关闭", [&] { ran.push_back("close"); }).Enabled = false;
    menu.AddEntry("open", "行打开", [&] { ran.push_back("open"); }).Visible = false;

    suite::ScriptedUi ui;
    ui.ExpectContextMenu("date");
    ui.ExpectContextMenu(std::nullopt);
    // Both popups draw on one queue: the first takes "date" and runs its entry, the second takes
    // nullopt, runs nothing and returns an empty name.
    EXPECT_EQ(suite::PopupMenu(ui, menu), "date");
    EXPECT_EQ(menu.Popup(ui), "");
    EXPECT_EQ(ran, std::vector<std::string>{"date"});
    ui.VerifyDone();
    ASSERT_EQ(ui.Transcript().size(), 2u);
    EXPECT_EQ(ui.Transcript()[0].text.find("open"), std::string::npos);  // hidden entries are not offered
}

}  // namespace
