// What every window of the module with a portal toolbar does alike: a hidden toolbar built from
// a table of buttons and its mirror in the portal, one command handler that tells a failure and
// leaves the window usable, hot keys from a table, help and exit, and the console's press, key
// and buttons. The list windows add their list (entry/list_window.h).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "entry/console_actions.h"
#include "entry/module_form.h"
#include "suite/controls/command_toolbar.h"
#include "suite/host/portal_toolbar.h"

namespace entry {

// A toolbar button of a list: key (nullptr for a separator), caption, tool tip, shown, its portal
// tag (action and set; no action keeps `designTag`, nullptr for none).
struct ListButton {
    const char* key;
    const char* caption;
    const char* toolTip;
    bool visible;
    const char* action;
    const char* actionSet;
    const char* designTag = nullptr;
};

inline constexpr const char* kExitButtonTag =
    "ID:7FF0AD90-42D7-4f8a-8ED1-E7FB840CBCED&&&IMAGE:ICON_NEW&&&ACTIONSET:ICOLUMNDIC&&&TOOLBARTYPE:PortalToolbar";

// The button keys of the commands every list has; an empty key: the window has no such button.
struct ListCommandKeys {
    std::string print = "print", preview = "printview", exportList = "export";
    std::string selectAll = "selectall", selectNone = "selectno", find = "seek";
    std::string column = "column", help = "help", exit = "exit";
};

// When a hot key runs its command.
enum class HotKeyGate {
    Always,                   // whatever the buttons' state
    HelpAlwaysOthersEnabled,  // help always, the others while their button is enabled
    EnabledAndShown,          // while the button is enabled and shown
};

struct ListSettings {
    std::string windowKey{};
    std::string caption{};      // also the list's title
    std::string layoutKey{};    // column layout of the list
    std::string helpTopic{};
    std::string unloadRight{};  // given back when the window unloads
    int listDataMode = 0;
    // F1 help and F3 filter in any shift state; Ctrl+U select all, Ctrl+G select none, Ctrl+M
    // column, Ctrl+R refresh.
    std::vector<HotKey> hotKeys = {{suite::kKeyF1, false, "help"}, {suite::kKeyF1 + 2, false, "filter"},
                                   {'U', true, "selectall"},       {'G', true, "selectno"},
                                   {'M', true, "column"},          {'R', true, "refresh"}};
    HotKeyGate gate = HotKeyGate::Always;
    ListCommandKeys commands = {};
    // "exit" unloads the window itself instead of asking the portal to close it.
    bool exitUnloads = false;
    // A failed command is told with the database's words translated, under "提示".
    bool failuresTranslated = false;
    // Names the list's print, preview and export files ("plan-list-print-0001.html").
    std::string fileStem = "list";
    // On paper: the columns that name a row beside the first (repeated in every part of a print
    // too wide for one page) and the row's main figures, kept in the part of its code.
    std::vector<std::string> printKeys{}, printLeads{};
    // Beside the keys, the columns that name a row: a workbook repeats them on every page.
    std::vector<std::string> printNames{};
};

class ToolbarWindow : public ModuleForm {
public:
    ToolbarWindow(ModuleState& m, ListSettings settings, std::vector<ListButton> buttons);

    std::string Key() const override { return settings_.windowKey; }
    std::string Caption() const override { return settings_.caption; }

    // Tags the buttons with what the portal gives for their actions and binds the mirror.
    void initHXToolbar();
    // The one command handler: a command that fails says why and leaves the window usable.
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void Form_KeyDown(int KeyCode, int Shift);
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    // "[caption]", the toolbar, then the window's body.
    std::string Draw() const override;
    // press, key, buttons; then the window's own actions, then those of what it shows.
    void Act(const suite::FormAction& action) override;

    suite::CommandToolbar Toolbar1;   // hidden: its states are the command states
    suite::PortalToolbar HXToolbar1;  // the visible mirror

protected:
    void Form_Unload() override;

    // The window's own commands, run before the common ones; false for a key they do not take.
    virtual bool RunOwnCommand(const std::string& cButtonId) = 0;
    // The commands every window of its kind has: here help and exit.
    virtual void RunCommonCommand(const std::string& cButtonId);
    virtual std::string DrawBody() const = 0;
    // The window's own console actions; false for one it does not take.
    virtual bool ActOwn(const suite::FormAction&) { return false; }
    // The actions of what the window shows (its list); false for one it does not take.
    virtual bool ActOnContent(const suite::FormAction&) { return false; }
    void Help();

    ListSettings settings_;

private:
    void TellFailure(const std::exception& e);
    std::vector<ListButton> buttons_;
};

}  // namespace entry
