/*
 * Holds the state changes of the headless window controls and decides when each one calls the
 * window's handlers. A person's actions go through the User methods, which test whether the action
 * is allowed and then mostly use the same setters as the window, so both paths raise the same
 * events. Setters store the new state before they call a handler, so a handler that reads the
 * control sees the result. Handlers are optional and tested before the call. The menu and the
 * focus order find their entries by key or name instead of by index.
 */
#include "suite/controls/form_controls.h"

#include <algorithm>

#include "suite/base/error.h"
#include "suite/console/interaction.h"

namespace suite {
namespace {

[[noreturn]] void BadIndex(int index) { throw Error(381, "无效的索引: " + std::to_string(index)); }

}  // namespace

// ---- drop-down list ----

void ComboBox::Clear() {
    items_.clear();
    // Reset together with the items, since Text() uses index_ to look into them. No Click is
    // raised.
    index_ = -1;
}

void ComboBox::AddItem(const std::string& text) { items_.push_back({text, 0}); }

const std::string& ComboBox::List(int index) const {
    if (index < 0 || index >= ListCount()) BadIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

long ComboBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) BadIndex(index);
    return items_[static_cast<size_t>(index)].data;
}

void ComboBox::SetItemData(int index, long data) {
    if (index < 0 || index >= ListCount()) BadIndex(index);
    items_[static_cast<size_t>(index)].data = data;
}

// Click comes even when the index is the one already chosen, unlike the check box and the tab
// control, which stay silent without a change.
void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) BadIndex(index);
    index_ = index;
    if (Click) Click();
}

// Without a match the present choice stays and no Click is raised. Among items of equal text the
// first is chosen.
bool ComboBox::SetText(const std::string& text) {
    for (int i = 0; i < ListCount(); ++i)
        if (items_[static_cast<size_t>(i)].text == text) {
            SetListIndex(i);
            return true;
        }
    return false;
}

bool ComboBox::UserChoose(int index) {
    // Refuses -1 too: the window can choose nothing, a person cannot.
    if (!Enabled || index < 0 || index >= ListCount()) return false;
    SetListIndex(index);
    return true;
}

bool ComboBox::UserChoose(const std::string& text) { return Enabled && SetText(text); }

// With items A and B and B chosen, the result is "[B]  A *B".
std::string ComboBox::Draw() const {
    // Appended piece by piece: GCC 12 at -O3 reports a false overlap for "[" + text.
    std::string out = "[";
    out += Text();
    out += "]";
    for (int i = 0; i < ListCount(); ++i) out += (i == index_ ? " *" : "  ") + items_[static_cast<size_t>(i)].text;
    return out;
}

// ---- check box and option buttons ----

void CheckBox::SetValue(int value) {
    if (value < vbUnchecked || value > vbGrayed) throw Error(380, "无效的属性值");
    if (value == value_) return;
    value_ = value;
    if (Click) Click();
}

bool CheckBox::UserClick() {
    if (!Enabled) return false;
    // A grayed box becomes checked, as an unchecked one does.
    SetValue(value_ == vbChecked ? vbUnchecked : vbChecked);
    return true;
}

// The buttons share one list of plain pointers. The list lives as long as a button holds it, but
// it does not keep the buttons alive, so they must outlive its use.
void OptionButton::Group(std::initializer_list<OptionButton*> buttons) {
    auto group = std::make_shared<std::vector<OptionButton*>>(buttons);
    for (OptionButton* b : buttons) b->group_ = group;
}

void OptionButton::SetValue(bool value) {
    if (!value) {
        value_ = false;
        return;
    }
    // The others are cleared directly, without their Click and before this button's own, so a
    // handler finds one button chosen. Clearing a button by value chooses no other in its place.
    if (group_)
        for (OptionButton* other : *group_)
            if (other != this) other->value_ = false;
    bool changed = !value_;
    value_ = true;
    if (changed && Click) Click();
}

bool OptionButton::UserClick() {
    if (!Enabled) return false;
    SetValue(true);
    return true;
}

// ---- text box ----

bool TextBox::UserType(const std::string& typed) {
    if (!Enabled || Locked) return false;
    std::string text = typed;
    if (MaxLength > 0) {
        size_t at = 0;
        // Steps over whole UTF-8 characters by their lead byte, so that the cut never splits one.
        // With MaxLength 2, a letter of one byte and a Chinese character of three bring the cut to
        // byte 4.
        for (int n = 0; n < MaxLength && at < text.size(); ++n) {
            unsigned char c = static_cast<unsigned char>(text[at]);
            at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        }
        text = text.substr(0, std::min(at, text.size()));
    }
    bool changed = text != Text;
    Text = text;
    if (changed && Change) Change();
    return true;
}

void TextBox::UserKeyPress(int keyAscii) {
    if (KeyPress) KeyPress(keyAscii);
}

// ---- tab control ----

void TabControl::Check(int tab) const {
    if (tab < 0 || tab >= Tabs()) BadIndex(tab);
}

int TabControl::AddTab(const std::string& caption) {
    tabs_.push_back({caption, true});
    return Tabs() - 1;
}

const std::string& TabControl::TabCaption(int tab) const {
    Check(tab);
    return tabs_[static_cast<size_t>(tab)].caption;
}

bool TabControl::TabVisible(int tab) const {
    Check(tab);
    return tabs_[static_cast<size_t>(tab)].visible;
}

void TabControl::SetTabVisible(int tab, bool visible) {
    Check(tab);
    tabs_[static_cast<size_t>(tab)].visible = visible;
}

void TabControl::SetTab(int tab) {
    Check(tab);
    int before = tab_;
    tab_ = tab;
    // The handler gets the tab that was left; Tab() already answers the new one. Hidden tabs are
    // not refused here, only in UserSelectTab.
    if (before != tab && Click) Click(before);
}

bool TabControl::UserSelectTab(int tab) {
    // The range is tested first because TabVisible throws for a bad index, while a person's wrong
    // choice should just answer false.
    if (tab < 0 || tab >= Tabs() || !TabVisible(tab)) return false;
    SetTab(tab);
    return true;
}

// ---- context menu ----

MenuControl::Entry& MenuControl::AddEntry(const std::string& key, const std::string& caption,
                                          std::function<void()> click) {
    entries_.push_back({key, caption, true, true, std::move(click)});
    // The reference points into the vector, so it holds only until the next AddEntry, which may
    // move the entries.
    return entries_.back();
}

MenuControl::Entry& MenuControl::Entries(const std::string& key) {
    for (Entry& e : entries_)
        if (e.key == key) return e;
    throw Error(340, "菜单项不存在: " + key);
}

std::string MenuControl::Popup(Ui& ui) {
    std::vector<MenuEntry> offered;
    for (const Entry& e : entries_)
        if (e.Visible) offered.push_back({e.key, e.caption, e.Enabled});
    std::optional<std::string> chosen = ui.ContextMenu(offered);
    if (!chosen) return {};
    Entry& entry = Entries(*chosen);
    // Disabled entries are offered with their state, so one may come back as the choice; it runs
    // nothing and counts as no choice.
    if (!entry.Enabled || !entry.Visible) return {};
    if (entry.Click) entry.Click();
    return entry.key;
}

// ---- focus ----

void FocusOrder::Add(const std::string& name, std::function<void()> gotFocus, std::function<void()> lostFocus) {
    stops_.push_back({name, std::move(gotFocus), std::move(lostFocus)});
}

void FocusOrder::SetFocus(const std::string& name) {
    auto next = std::find_if(stops_.begin(), stops_.end(), [&](const Stop& s) { return s.name == name; });
    if (next == stops_.end()) throw Error(5, "没有这个控件: " + name);
    // Focusing the control that has the focus tells nobody. An unknown name has thrown by now,
    // with the focus unmoved.
    if (focused_ == name) return;
    auto current = std::find_if(stops_.begin(), stops_.end(), [&](const Stop& s) { return s.name == focused_; });
    // Set before the handlers run, so Focused() names the new control even while the old one is
    // told of its loss.
    focused_ = name;
    if (current != stops_.end() && current->lost) current->lost();
    if (next->got) next->got();
}

void FocusOrder::SendTab() {
    if (stops_.empty()) return;
    auto current = std::find_if(stops_.begin(), stops_.end(), [&](const Stop& s) { return s.name == focused_; });
    // With three stops, the last at position 2 leads to (2 + 1) % 3 = 0. When no stop has the
    // focus, the first gets it.
    size_t next = current == stops_.end() ? 0 : static_cast<size_t>(current - stops_.begin() + 1) % stops_.size();
    SetFocus(stops_[next].name);
}

}  // namespace suite
