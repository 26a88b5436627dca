// The portal's visible toolbar of a window: a mirror of the window's hidden command toolbar that
// raises the window's command event when a person presses a button or a drop-down item.
//
// The mirror is a snapshot taken at BindToolbar and at every RefreshToolbar: later changes of the
// hidden buttons show only after the next refresh (hot keys test the hidden buttons directly).
// A press raises OnCommand(0, buttonKey, itemKey) only for a mirrored button, and item, that is
// visible and enabled. An item reports its parent's key as the button and its own as the item; a
// plain button reports its key as the button and, when the toolbar also has a drop-down item of
// that key, as the item too, so that such a button acts like the item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "suite/controls/command_toolbar.h"

namespace suite {

class Business;

class PortalToolbar {
public:
    struct MirrorItem {
        std::string key, caption;
        bool enabled = true, visible = true;
    };
    struct MirrorButton {
        std::string key, caption, toolTip, tag;
        bool enabled = true, visible = true, separator = false;
        std::vector<MirrorItem> items;
    };

    // The business object while the window is loaded; nothing after it unloaded.
    std::shared_ptr<Business> PortalObject;
    // The window's command event.
    std::function<void(int enumType, const std::string& cButtonId, const std::string& cMenuId)> OnCommand;
    // Why a button of the window is disabled now, told from the state that disables it; empty
    // when the window has nothing particular to say.
    std::function<std::string(const std::string& key)> WhyDisabled;

    void BindToolbar(CommandToolbar& toolbar);
    void SetToolbarStyle(int style) { style_ = style; }
    int ToolbarStyle() const { return style_; }
    // Takes the hidden buttons' captions, tags and states again; `rebuild` after visibility changes.
    void RefreshToolbar(bool rebuild = false);
    // Sets the hidden button at that position and lets the mirror follow.
    void EnableButton(int position, bool flag);

    // A person's press; false, and no event, when there is no such visible and enabled button or
    // item. A key that names no top-level button presses the one visible, enabled item of that key.
    // Keys are matched in any letter case when only one button is spelled so.
    bool Press(const std::string& buttonKey, const std::string& itemKey = {});
    // Why Press(buttonKey, itemKey) does nothing, as a sentence: no such button (with the buttons
    // there are), or the button is hidden or disabled now (with the window's reason).
    std::string Refusal(const std::string& buttonKey, const std::string& itemKey = {}) const;

    const std::vector<MirrorButton>& Mirror() const { return mirror_; }
    // The visible, enabled buttons as the person sees them, each followed by "button/item" for its
    // visible, enabled items.
    std::vector<std::string> EnabledKeys() const;
    // The buttons as text: "[增加 add ▾复制单据 Copyvouch]" enabled, "(删除 del)" disabled.
    std::string Draw() const;

private:
    const MirrorButton* FindButton(const std::string& key) const;
    // The buttons a person can press now, "key 名称" each, joined.
    std::string PressableText() const;
    bool HasItemKey(const std::string& key) const;

    CommandToolbar* toolbar_ = nullptr;
    std::vector<MirrorButton> mirror_;
    int style_ = 0;
};

}  // namespace suite
