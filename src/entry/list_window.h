// What every list window of the module does alike: a hidden toolbar built from a table of
// buttons and its mirror in the portal, one command handler that tells a failure and leaves the
// list usable, hot keys from a table, a list control paged under a condition with the column
// layout of its list key, the list's printing, preview, export, marks and search, and the
// console's press, key and buttons. Each window adds its own commands, drawing and actions.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "entry/cls_page.h"
#include "entry/console_actions.h"
#include "entry/module_form.h"
#include "suite/command_toolbar.h"
#include "suite/list_control.h"
#include "suite/list_pager.h"
#include "suite/portal_toolbar.h"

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
};

// One paged query of a list: `selectList` over `view` under `where`, keyed by `keyColumn`.
struct ListQuery {
    std::string where{};
    std::string keyColumn{};
    std::string view{};
    std::string orderBy{};
    std::string selectList = " '' as selcol,* ";
    bool keyPaging = false;  // pages by the key's value instead of by row number
};

class ListWindow : public ModuleForm {
public:
    ListWindow(ModuleState& m, ListSettings settings, std::vector<ListButton> buttons);

    std::string Key() const override { return settings_.windowKey; }
    std::string Caption() const override { return settings_.caption; }

    // Tags the buttons with what the portal gives for their actions and binds the mirror.
    void initHXToolbar();
    void pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt);
    // The one command handler: a command that fails says why and leaves the list usable.
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void Form_KeyDown(int KeyCode, int Shift);
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    // "[caption]", the toolbar, then the window's body.
    std::string Draw() const override;
    const suite::ListControl* ShownList() const override { return &VL1; }
    // press, key, buttons; then the window's own actions, then the list's.
    void Act(const suite::FormAction& action) override;

    // ---- controls ----
    suite::ListControl VL1;
    suite::PagedivCtl PagedivCtl1;
    suite::CommandToolbar Toolbar1;
    suite::PortalToolbar HXToolbar1;
    std::shared_ptr<ClsPage> m_objPage;
    std::shared_ptr<suite::ListPager> pdiv;

    // The rows 1.. whose mark column holds "Y", in list order.
    std::vector<int> MarkedRows() const;

protected:
    void Form_Unload() override;

    // The window's own commands, run before the common ones; false for a key they do not take.
    virtual bool RunOwnCommand(const std::string& cButtonId) = 0;
    // The "column" command: the layout after the column dialog.
    virtual void ColumnCommand();
    virtual std::string DrawBody() const;
    // The window's own console actions; false for one it does not take.
    virtual bool ActOwn(const suite::FormAction&) { return false; }

    // A new paging condition, a new pager on the session's site, the first page.
    void LoadRows(const ListQuery& query);
    void LoadRows(const std::string& where, const std::string& keyColumn, const std::string& view) {
        LoadRows(ListQuery{.where = where, .keyColumn = keyColumn, .view = view});
    }
    // The layout of the list's key, after the column dialog when asked.
    std::string GetColumnSetting(bool showDialog);
    // Puts a layout on the list and notes whether it lays out any column.
    void ApplyLayout(const std::string& layout);
    // Layout and title again, and a redraw.
    void ApplyLayout();
    // Whether the list key's layout lays out any column.
    bool LaidOut() const { return laidOut_; }
    // The list as drawn: the laid-out columns, or these when the layout lays out none.
    std::string DrawList(const std::vector<std::string>& shownColumns = {}) const;
    // The cell of a row in the column of that key ("" when the list has no such column).
    std::string Cell(int row, const std::string& key) const;
    suite::Connection& Conn();
    void Help();

    ListSettings settings_;

private:
    void RunCommand(const std::string& cButtonId);
    void TellFailure(const std::exception& e);
    std::vector<ListButton> buttons_;
    bool laidOut_ = false;
};

}  // namespace entry
