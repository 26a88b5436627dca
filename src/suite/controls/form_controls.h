// The small controls of the module's windows, headless: drop-down lists, list boxes, check
// boxes, option buttons, text boxes, labels, tab controls, context menus and the focus order.
//
// As on the windows the module was written for, a drop-down list and a list box raise Click when
// the window sets ListIndex, a check box raises Click when its value changes and an option button
// when it becomes chosen; a text box raises Change only for the person's typing. User* members
// are a person's actions. An index outside the items throws suite::Error.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace suite {

class Ui;

// A drop-down list (also a list box): items with their item data, the chosen index (-1: none).
class ComboBox {
public:
    std::function<void()> Click;
    bool Enabled = true;
    bool Visible = true;

    void Clear();
    void AddItem(const std::string& text);
    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int index) const;
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int ListIndex() const { return index_; }
    // -1 chooses nothing. Raises Click.
    void SetListIndex(int index);
    // The chosen item's text (empty when none).
    std::string Text() const { return index_ < 0 ? std::string() : items_[static_cast<size_t>(index_)].text; }
    // Chooses the first item of that text; false when there is none.
    bool SetText(const std::string& text);

    // The person chooses an item by index or by its text; false when the list is disabled or has
    // no such item.
    bool UserChoose(int index);
    bool UserChoose(const std::string& text);
    std::string Draw() const;

private:
    struct Item {
        std::string text;
        long data = 0;
    };
    std::vector<Item> items_;
    int index_ = -1;
};

// A list box behaves as a drop-down list here, with the keys the person presses on it.
class ListBox : public ComboBox {
public:
    std::function<void(int&, int)> KeyDown;  // key code&, shift mask
    std::function<void()> DblClick;
    std::string ToolTipText;
    void UserKey(int keyCode, int shift = 0) {
        if (KeyDown) KeyDown(keyCode, shift);
    }
    void UserDblClick(int index) {
        if (UserChoose(index) && DblClick) DblClick();
    }
};

// Values of a check box.
enum CheckValue { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox {
public:
    std::function<void()> Click;
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;

    int Value() const { return value_; }
    // Raises Click when the value changes.
    void SetValue(int value);
    bool Checked() const { return value_ == vbChecked; }
    // Ticks or clears the box; false when it is disabled.
    bool UserClick();

private:
    int value_ = vbUnchecked;
};

// Option buttons choose one of their group: choosing one clears the others.
class OptionButton {
public:
    std::function<void()> Click;
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;

    // Makes the buttons one group.
    static void Group(std::initializer_list<OptionButton*> buttons);

    bool Value() const { return value_; }
    // Choosing raises Click and clears the other buttons of the group; clearing raises nothing.
    void SetValue(bool value);
    bool UserClick();

private:
    bool value_ = false;
    std::shared_ptr<std::vector<OptionButton*>> group_;
};

class TextBox {
public:
    std::function<void()> Change;            // the person changed the text
    std::function<void(int&)> KeyPress;      // the character's code&; 0 drops it
    std::function<void()> Click;
    std::string Text;
    int MaxLength = 0;  // characters; 0: any
    bool Enabled = true;
    bool Locked = false;
    bool Visible = true;

    // The person types the whole text; characters beyond MaxLength are left out. False when the
    // box is disabled or locked.
    bool UserType(const std::string& text);
    void UserKeyPress(int keyAscii);
    void UserClick() {
        if (Click) Click();
    }
};

class Label {
public:
    std::function<void()> Click;
    std::string Caption;
    bool Visible = true;
    long ForeColor = 0;
};

// A tab control: tabs by index with their captions and visibility, and the selected tab.
class TabControl {
public:
    std::function<void(int)> Click;  // the tab before the change

    int AddTab(const std::string& caption);
    int Tabs() const { return static_cast<int>(tabs_.size()); }
    const std::string& TabCaption(int tab) const;
    bool TabVisible(int tab) const;
    void SetTabVisible(int tab, bool visible);
    int Tab() const { return tab_; }
    // Raises Click when the selected tab changes.
    void SetTab(int tab);
    // False for a hidden tab.
    bool UserSelectTab(int tab);

private:
    struct TabInfo {
        std::string caption;
        bool visible = true;
    };
    void Check(int tab) const;
    std::vector<TabInfo> tabs_;
    int tab_ = 0;
};

// A context menu: entries whose enabled and visible states the window sets; a popup lets the
// person choose through the interaction service and runs the chosen entry's click.
class MenuControl {
public:
    struct Entry {
        std::string key;
        std::string caption;
        bool Enabled = true;
        bool Visible = true;
        std::function<void()> Click;
    };

    Entry& AddEntry(const std::string& key, const std::string& caption, std::function<void()> click = {});
    Entry& Entries(const std::string& key);  // throws when there is none
    const std::vector<Entry>& All() const { return entries_; }

    // Offers the visible entries; the key of the entry run, or empty when none was chosen.
    std::string Popup(Ui& ui);

private:
    std::vector<Entry> entries_;
};

inline std::string PopupMenu(Ui& ui, MenuControl& menu) { return menu.Popup(ui); }

// A window's focus: controls by name in tab order, each told when it gets and loses the focus.
class FocusOrder {
public:
    void Add(const std::string& name, std::function<void()> gotFocus = {}, std::function<void()> lostFocus = {});
    // Moves the focus to the named control; throws for an unknown name.
    void SetFocus(const std::string& name);
    // "Send the Tab key": the next control in tab order (after the last, the first).
    void SendTab();
    const std::string& Focused() const { return focused_; }

private:
    struct Stop {
        std::string name;
        std::function<void()> got, lost;
    };
    std::vector<Stop> stops_;
    std::string focused_;
};

}  // namespace suite
