// What every list window of the module does alike, beside its toolbar (entry/toolbar_window.h):
// a list control paged under a condition with the column layout of its list key, and the list's
// printing, preview, export, marks, search and column dialog. Each window adds its own commands,
// drawing and actions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entry/cls_page.h"
#include "entry/toolbar_window.h"
#include "suite/controls/list_control.h"
#include "suite/controls/list_pager.h"

namespace entry {

// One paged query of a list: `selectList` over `view` under `where`, keyed by `keyColumn`.
struct ListQuery {
    std::string where{};
    std::string keyColumn{};
    std::string view{};
    std::string orderBy{};
    std::string selectList = " '' as selcol,* ";
    bool keyPaging = false;  // pages by the key's value instead of by row number
    // Where the keys of the condition may be read quicker (the same keys under the same names),
    // and the same condition as it tests rows found by their keys; empty: the view and `where`.
    std::string keySource{};
    std::string rowWhere{};
};

// What a list's print carries above its rows: the condition in words ("全部" without one), the
// print date and the user who printed it.
std::vector<suite::PageItem> PrintedItems(const Session& session, const std::string& filterSummary);

class ListWindow : public ToolbarWindow {
public:
    ListWindow(ModuleState& m, ListSettings settings, std::vector<ListButton> buttons)
        : ToolbarWindow(m, std::move(settings), std::move(buttons)) {}

    void pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt);
    const suite::ListControl* ShownList() const override { return &VL1; }

    // ---- controls ----
    suite::ListControl VL1;
    suite::PagedivCtl PagedivCtl1;
    std::shared_ptr<ClsPage> m_objPage;
    std::shared_ptr<suite::ListPager> pdiv;

    // The rows 1.. whose mark column holds "Y", in list order.
    std::vector<int> MarkedRows() const;

protected:
    // The list's commands, then help and exit.
    void RunCommonCommand(const std::string& cButtonId) override;
    // The "column" command: the layout after the column dialog.
    virtual void ColumnCommand();
    // The list's condition in words, printed above the rows; empty when the list has none.
    virtual std::string FilterSummary() const { return {}; }
    // The list and its pages.
    std::string DrawBody() const override;
    bool ActOnContent(const suite::FormAction& action) override { return VL1.Act(action); }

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

private:
    bool laidOut_ = false;
};

}  // namespace entry
