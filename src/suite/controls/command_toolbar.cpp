/*
 * Builds a window's ordered buttons with their drop-down items and finds them by key or by
 * position. Key lookups run from the front and stop at the first match, so a later duplicate is
 * reachable only by position. Find and FindMenu return nullptr for an unknown key, while Buttons
 * and ButtonMenus throw.
 */
#include "suite/controls/command_toolbar.h"

#include "suite/base/error.h"

namespace suite {
namespace {

[[noreturn]] void NoSuchKey(const std::string& key) {
    throw Error(35601, "找不到元素: " + key);
}

[[noreturn]] void NoSuchIndex(int index) { throw Error(35600, "索引超出范围: " + std::to_string(index)); }

}  // namespace

ButtonMenu& ToolbarButton::ButtonMenus(int index) {
    if (index < 1 || index > static_cast<int>(menus_.size())) NoSuchIndex(index);
    return menus_[static_cast<size_t>(index - 1)];
}

ButtonMenu& ToolbarButton::ButtonMenus(const std::string& key) {
    for (ButtonMenu& m : menus_)
        if (m.Key == key) return m;
    NoSuchKey(key);
}

const ButtonMenu* ToolbarButton::FindMenu(const std::string& key) const {
    for (const ButtonMenu& m : menus_)
        if (m.Key == key) return &m;
    return nullptr;
}

// Items live in a vector, so adding another may move them; use the returned reference before the
// next AddMenu.
ButtonMenu& ToolbarButton::AddMenu(const std::string& key, const std::string& text) {
    menus_.push_back(ButtonMenu{key, text, true, true});
    return menus_.back();
}

ToolbarButton& CommandToolbar::AddButton(const std::string& key, const std::string& caption,
                                         const std::string& toolTip, ButtonStyle style) {
    ToolbarButton b;
    b.Key = key;
    b.Caption = caption;
    b.ToolTipText = toolTip;
    b.Style = style;
    buttons_.push_back(std::move(b));
    return buttons_.back();
}

void CommandToolbar::AddSeparator() {
    // The key stays empty, yet the separator takes up a position: the button after a first button
    // and a separator is number 3.
    ToolbarButton b;
    b.Style = ButtonStyle::Separator;
    buttons_.push_back(std::move(b));
}

const ToolbarButton* CommandToolbar::Find(const std::string& key) const {
    if (key.empty()) return nullptr;  // separators carry no key
    for (const ToolbarButton& b : buttons_)
        if (b.Key == key) return &b;
    return nullptr;
}

const ToolbarButton& CommandToolbar::Buttons(const std::string& key) const {
    if (const ToolbarButton* b = Find(key)) return *b;
    NoSuchKey(key);
}

ToolbarButton& CommandToolbar::Buttons(const std::string& key) {
    // Casting away const is allowed because the object itself is not const here; the search stays
    // in one place.
    return const_cast<ToolbarButton&>(static_cast<const CommandToolbar&>(*this).Buttons(key));
}

const ToolbarButton& CommandToolbar::Buttons(int position) const {
    if (position < 1 || position > Count()) NoSuchIndex(position);
    return buttons_[static_cast<size_t>(position - 1)];
}

ToolbarButton& CommandToolbar::Buttons(int position) {
    return const_cast<ToolbarButton&>(static_cast<const CommandToolbar&>(*this).Buttons(position));
}

}  // namespace suite
