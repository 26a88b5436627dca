// The requirement summary and balance window "需求汇总平衡": the balance rows and subtotal rows
// in the list VL1, the stock per warehouse of the current row's item in the pane VSG (option
// 7244), and the requisition template box ComPu. The person filters the plan lines, marks rows,
// adjusts planned purchase quantities and generates purchase requisitions from the marked rows.
// One window per component, reused by every opening.
//
// Every command goes through HXToolbar1_OnCommand, from the portal toolbar and the hot keys alike.
#pragma once

#include <memory>
#include <string>

#include "balance/balance_summary.h"
#include "entry/module_form.h"
#include "suite/controls/command_toolbar.h"
#include "suite/controls/form_controls.h"
#include "suite/services/general_filter.h"
#include "suite/controls/list_control.h"
#include "suite/host/portal_toolbar.h"

namespace balance {

inline constexpr const char* kBalanceWindowKey = "frmmatter_key";

// Where the members are defined, by group (the files beside this header):
//   frm_matter.cpp         — opening, closing, toolbar, hot keys and the commands
//   frm_matter_marks.cpp   — marks, the adjusted planned quantities and the generation command
//   frm_matter_stock.cpp   — the stock pane and the layout that follows it
//   frm_matter_console.cpp — the console's drawing and own actions
class FrmMatter : public entry::ModuleForm {
public:
    explicit FrmMatter(entry::ModuleState& m);

    std::string Key() const override { return kBalanceWindowKey; }
    std::string Caption() const override { return "需求汇总平衡"; }
    // The dispatcher hands over the filter's condition; an open window keeps its list until the
    // next "refresh" or "filter".
    void SetFilterWhere(const std::string& where) override { m_strWhere = where; }
    void SetFilterSummary(const std::string& text) override { filterText_ = text; }

    // ---- public members ----
    std::string m_strWhere;  // the balance filter's condition over the plan line view
    void initHXToolbar();
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);

    // ---- operations ----
    // The summary and the balance into the list; a failure is told as "准备Tavrel单数据失败!" and
    // leaves the list empty, so that nothing is generated from rows the failure left.
    void LoadBalance();
    void FillPurAppTemplates();
    void ShowStockDetail(const std::string& invCode, const std::string& depCode);
    bool StockPaneShown() const { return VSG.Visible; }
    void Form_Resize();
    void ArrangePanes() {}
    void SetEditColumns();

    // ---- events ----
    void Form_KeyDown(int KeyCode, int Shift);
    void VL1_RowChange();
    void VL1_RowDblClick();
    void VL1_RowCheckChange(int16_t flag, int row);
    void VL1_BeforeCellEdit(int16_t& cancel);
    void VL1_AfterCellEdit(int row, int col, std::string& value, const std::string& previous);

    std::string Draw() const override;
    const suite::ListControl* ShownList() const override { return &VL1; }
    void Act(const suite::FormAction& action) override;

    // ---- controls ----
    suite::CommandToolbar Toolbar1;  // hidden: its states are the command states
    suite::PortalToolbar HXToolbar1;
    suite::ListControl VL1;
    suite::FlexGrid VSG;
    suite::ComboBox ComPu;  // "请购单显示模版": VT_ID + "_" + VT_Name

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void BuildToolbar();
    void FilterCommand();
    void FilterConfigCommand();
    void ColumnCommand();
    void HelpCommand();
    void SelectAllCommand();
    void EditCommand();
    void MakeVouchCommand();

    std::unique_ptr<suite::GeneralFilter> filter_;
    std::string filterText_;
    BalanceSummary summary_;
};

}  // namespace balance
