// What the quota list and the expense department list share: a paged list of one view with a
// mark column in front, its toolbar mirrored in the portal, a column layout by key, and the
// commands and hot keys that act on the list alone. Each window exists once and is reused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/cls_page.h"
#include "entry/module_form.h"
#include "suite/command_toolbar.h"
#include "suite/list_control.h"
#include "suite/list_pager.h"
#include "suite/portal_toolbar.h"

namespace quota {

// A toolbar button of a list: key (nullptr for a separator), caption, tool tip, shown, and its
// portal tag (action name and set; nullptr keeps the designed tag).
struct ListButton {
    const char* key;
    const char* caption;
    const char* toolTip;
    bool visible;
    const char* action;
    const char* actionSet;
};

inline constexpr const char* kExitButtonTag =
    "ID:7FF0AD90-42D7-4f8a-8ED1-E7FB840CBCED&&&IMAGE:ICON_NEW&&&ACTIONSET:ICOLUMNDIC&&&TOOLBARTYPE:PortalToolbar";

struct ListSettings {
    std::string windowKey;
    std::string caption;      // also the list's title
    std::string layoutKey;    // column layout of the list
    std::string helpTopic;
    std::string unloadRight;  // given back when the window unloads
    int listDataMode = 0;
};

class ListWindow : public entry::ModuleForm {
public:
    ListWindow(entry::ModuleState& m, ListSettings settings, const std::vector<ListButton>& buttons);

    std::string Key() const override { return settings_.windowKey; }
    std::string Caption() const override { return settings_.caption; }

    // ---- public members ----
    void initHXToolbar();
    void pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt);
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    // ---- what a person does ----
    // F1 help and F3 filter in any shift state; Ctrl+U select all, Ctrl+G select none, Ctrl+M
    // column, Ctrl+R refresh; whatever the buttons' state.
    void Form_KeyDown(int KeyCode, int Shift);
    std::string Draw() const override;
    void Act(const suite::FormAction& action) override;

    // ---- controls ----
    suite::ListControl VL1;
    suite::PagedivCtl PagedivCtl1;
    suite::CommandToolbar Toolbar1;
    suite::PortalToolbar HXToolbar1;
    std::shared_ptr<entry::ClsPage> m_objPage;
    std::shared_ptr<suite::ListPager> pdiv;

    // The rows 1.. whose mark column holds "Y", in list order.
    std::vector<int> MarkedRows() const;

protected:
    void Form_Unload() override;

    // The window's own commands; false for a key they do not take.
    virtual bool RunOwnCommand(const std::string& cButtonId) = 0;

    // A new paging condition over `view` keyed by `keyColumn` under `where`, a new pager, the
    // first page.
    void LoadRows(const std::string& where, const std::string& keyColumn, const std::string& view);
    // The layout of the list's key, after the column dialog when asked.
    std::string GetColumnSetting(bool showDialog);
    // Layout and title again, and a redraw.
    void ApplyLayout();
    // The cell of a row in the column of that key ("" when the list has no such column).
    std::string Cell(int row, const std::string& key) const;
    suite::Connection& Conn();

    ListSettings settings_;

private:
    void RunCommand(const std::string& cButtonId);
    void Help();
    std::vector<ListButton> buttons_;
};

}  // namespace quota
