// A window's hidden command toolbar: its button keys are the window's command keys and its
// button states the command states. The portal toolbar mirrors it; hot keys test it directly.
//
// Buttons are ordered; positions count from 1, separators included. Buttons(key) finds the first
// top-level button with that key (letter case counts), never a drop-down item, since a window may
// have a button and an item of the same key. An unknown key or position throws suite::Error.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace suite {

enum class ButtonStyle { Default, Separator, Dropdown };

// A drop-down item of a button.
struct ButtonMenu {
    std::string Key;
    std::string Text;
    bool Enabled = true;
    bool Visible = true;
};

class ToolbarButton {
public:
    std::string Key;
    std::string Caption;
    std::string ToolTipText;
    std::string Tag;  // the portal's tag of the button
    bool Enabled = true;
    bool Visible = true;
    ButtonStyle Style = ButtonStyle::Default;

    // Items by position (from 1) or by key; throw suite::Error when there is none.
    ButtonMenu& ButtonMenus(int index);
    ButtonMenu& ButtonMenus(const std::string& key);
    const ButtonMenu* FindMenu(const std::string& key) const;
    const std::vector<ButtonMenu>& Menus() const { return menus_; }
    ButtonMenu& AddMenu(const std::string& key, const std::string& text);

private:
    std::vector<ButtonMenu> menus_;
};

class CommandToolbar {
public:
    ToolbarButton& AddButton(const std::string& key, const std::string& caption, const std::string& toolTip = {},
                             ButtonStyle style = ButtonStyle::Default);
    void AddSeparator();

    ToolbarButton& Buttons(const std::string& key);
    const ToolbarButton& Buttons(const std::string& key) const;
    ToolbarButton& Buttons(int position);
    const ToolbarButton& Buttons(int position) const;
    // The first top-level button with that key, or nullptr.
    const ToolbarButton* Find(const std::string& key) const;
    int Count() const { return static_cast<int>(buttons_.size()); }
    const std::deque<ToolbarButton>& All() const { return buttons_; }

    // Shorthands of Buttons(key).Enabled.
    void Enable(const std::string& key, bool flag) { Buttons(key).Enabled = flag; }
    bool Enabled(const std::string& key) const { return Buttons(key).Enabled; }

private:
    std::deque<ToolbarButton> buttons_;  // references stay valid as buttons are added
};

}  // namespace suite
