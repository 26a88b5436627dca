/*
 * Copies the hidden command toolbar into mirror_ and answers presses, drawings and explanations
 * from that copy. BindToolbar has to come first: until then the mirror is empty and EnableButton
 * fails its check. Press looks up a button or item, tests its state and raises the window's
 * command event. Refusal is for use after Press returned false; it goes through the possible
 * reasons in turn and usually adds what can be pressed instead.
 */
#include "suite/host/portal_toolbar.h"

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/base/text.h"

namespace suite {

void PortalToolbar::BindToolbar(CommandToolbar& toolbar) {
    toolbar_ = &toolbar;
    RefreshToolbar(true);
}

// The mirror is rebuilt completely whatever the argument says, so pointers and references into
// mirror_ do not survive a refresh.
void PortalToolbar::RefreshToolbar(bool) {
    mirror_.clear();
    if (!toolbar_) return;
    for (const ToolbarButton& b : toolbar_->All()) {
        MirrorButton m;
        m.key = b.Key;
        m.caption = b.Caption;
        m.toolTip = b.ToolTipText;
        m.tag = b.Tag;
        m.enabled = b.Enabled;
        m.visible = b.Visible;
        m.separator = b.Style == ButtonStyle::Separator;
        for (const ButtonMenu& i : b.Menus()) m.items.push_back({i.Key, i.Text, i.Enabled, i.Visible});
        mirror_.push_back(std::move(m));
    }
}

void PortalToolbar::EnableButton(int position, bool flag) {
    Require(toolbar_ != nullptr, "工具栏未绑定");
    toolbar_->Buttons(position).Enabled = flag;
    // Positions count from 1 and include separators, which are mirrored too: position 3 is
    // mirror_[2]. The range test is needed because the mirror may be older than the hidden
    // toolbar.
    if (position >= 1 && position <= static_cast<int>(mirror_.size()))
        mirror_[static_cast<size_t>(position - 1)].enabled = flag;
}

// An exact spelling wins at once. Otherwise the letter case is ignored, but with buttons "Save"
// and "SAVE" the key "save" fits both and gives nullptr.
const PortalToolbar::MirrorButton* PortalToolbar::FindButton(const std::string& key) const {
    for (const MirrorButton& b : mirror_)
        if (!b.separator && b.key == key) return &b;
    // "Save" for "save": taken only when one button is spelled so.
    const MirrorButton* found = nullptr;
    for (const MirrorButton& b : mirror_) {
        if (b.separator || !SameText(b.key, key)) continue;
        if (found) return nullptr;
        found = &b;
    }
    return found;
}

std::string PortalToolbar::PressableText() const {
    std::string text;
    for (const MirrorButton& b : mirror_)
        if (!b.separator && b.visible && b.enabled) text += (text.empty() ? "" : ", ") + b.key + " " + b.caption;
    return text.empty() ? "现在没有可按的按钮" : "可按的按钮: " + text;
}

std::string PortalToolbar::Refusal(const std::string& buttonKey, const std::string& itemKey) const {
    if (buttonKey.empty()) return "press 需要按钮的键; " + PressableText();
    const MirrorButton* button = FindButton(buttonKey);
    if (!button) {
        // The key names no button, but it may name a drop-down item that could not be reached; the
        // answer then names the parent button.
        for (const MirrorButton& b : mirror_)
            for (const MirrorItem& i : b.items)
                if (SameText(i.key, buttonKey))
                    return "“" + buttonKey + "”是按钮 " + b.key + " 的子项, 现在不可选; " + PressableText();
        return "没有按钮“" + buttonKey + "”。" + PressableText();
    }
    const std::string named = "按钮“" + button->caption + " " + button->key + "”";
    if (!button->visible) return named + "在此窗口现在不显示; " + PressableText();
    if (!button->enabled) {
        // The window's own reason is preferred; a general sentence stands in when there is no
        // callback or it returns nothing.
        std::string why = WhyDisabled ? WhyDisabled(button->key) : std::string();
        return named + "现在不可用: " + (why.empty() ? "窗口现在的状态不允许这个操作" : why) + "。" + PressableText();
    }
    if (!itemKey.empty()) {
        // An item that exists is reported as unavailable; only an unknown one gets the list of
        // items that can be chosen.
        for (const MirrorItem& i : button->items)
            if (SameText(i.key, itemKey))
                return named + "的子项“" + i.caption + " " + i.key + "”现在不可用";
        std::string items;
        for (const MirrorItem& i : button->items)
            if (i.visible && i.enabled) items += (items.empty() ? "" : ", ") + i.key + " " + i.caption;
        return named + "没有子项“" + itemKey + "”" + (items.empty() ? std::string() : "; 子项: " + items);
    }
    return named + "现在不可用";
}

bool PortalToolbar::HasItemKey(const std::string& key) const {
    for (const MirrorButton& b : mirror_)
        for (const MirrorItem& i : b.items)
            if (i.key == key) return true;
    return false;
}

bool PortalToolbar::Press(const std::string& buttonKey, const std::string& itemKey) {
    const MirrorButton* button = FindButton(buttonKey);
    std::string item = itemKey;
    if (!button && item.empty()) {
        // An item named alone: the one a person can reach.
        for (const MirrorButton& b : mirror_) {
            // An item under a hidden or disabled button cannot be reached, so it neither matches
            // nor makes the key ambiguous.
            if (b.separator || !b.visible || !b.enabled) continue;
            for (const MirrorItem& i : b.items)
                if (i.key == buttonKey && i.visible && i.enabled) {
                    if (button) return false;  // two reachable items of that key: say which
                    button = &b;
                    item = buttonKey;
                }
        }
    }
    if (!button || !button->visible || !button->enabled) return false;
    std::string menuId;
    if (!item.empty()) {
        const MirrorItem* found = nullptr;
        // An exact key replaces an earlier match that differs in case, while an inexact one is
        // taken only when nothing was found yet. With items "COPY" and "copy", "copy" picks the
        // second and "Copy" the first.
        for (const MirrorItem& i : button->items)
            if (i.key == item || (!found && SameText(i.key, item))) found = &i;
        if (!found || !found->visible || !found->enabled) return false;
        menuId = found->key;
    } else if (HasItemKey(button->key)) {
        menuId = button->key;
    }
    // Copies: the command may refresh the mirror while it runs.
    std::string id = button->key;
    // The button pointer must not be used after this call, since a refresh replaces the mirror.
    // The press counts as done even when no callback is set.
    if (OnCommand) OnCommand(0, id, menuId);
    return true;
}

std::vector<std::string> PortalToolbar::EnabledKeys() const {
    std::vector<std::string> keys;
    for (const MirrorButton& b : mirror_) {
        if (b.separator || !b.visible || !b.enabled) continue;
        keys.push_back(b.key);
        for (const MirrorItem& i : b.items)
            if (i.visible && i.enabled) keys.push_back(b.key + "/" + i.key);
    }
    return keys;
}

std::string PortalToolbar::Draw() const {
    std::string out, line;
    int onLine = 0;
    for (const MirrorButton& b : mirror_) {
        if (b.separator || !b.visible) continue;
        std::string text = b.caption + " " + b.key;
        for (const MirrorItem& i : b.items) {
            if (!i.visible) continue;
            std::string itemText = i.caption + " " + i.key;
            text += " ▾" + (i.enabled ? itemText : "(" + itemText + ")");
        }
        text = b.enabled ? "[" + text + "]" : "(" + text + ")";
        // A full line is written out only when a ninth button arrives, so exactly eight buttons
        // give one line and no empty one after it; the rest is flushed after the loop.
        if (onLine == 8) {
            out += line + "\n";
            line.clear();
            onLine = 0;
        }
        line += (onLine ? " " : "") + text;
        ++onLine;
    }
    if (!line.empty()) out += line + "\n";
    return out;
}

}  // namespace suite
