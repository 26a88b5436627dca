// The plan list "Tavrel单列表": one row per plan line with its plan header's columns, paged under
// the filter's condition and the department rights. From it a plan opens in the plan window, the
// plans of marked lines are verified or unverified and balanced lines restored in one command,
// and the stock that a line occupies is shown per warehouse and maintained on a card. One window
// per component, reused by every menu call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "entry/cls_page.h"
#include "entry/command_right.h"
#include "entry/module_form.h"
#include "planlist/list_support.h"
#include "suite/command_toolbar.h"
#include "suite/data_rights.h"
#include "suite/flex_grid.h"
#include "suite/list_control.h"
#include "suite/list_pager.h"
#include "suite/portal_toolbar.h"

namespace planlist {

class FrmCurrent;

inline constexpr const char* kPlanListKey = "frmvouchlist_key";

class FrmVouchList : public entry::ModuleForm {
public:
    explicit FrmVouchList(entry::ModuleState& m);
    ~FrmVouchList() override;

    std::string Key() const override { return kPlanListKey; }
    std::string Caption() const override { return "Tavrel单列表"; }
    // A menu call on the loaded window shows the rows of its new condition at once.
    void SetFilterWhere(const std::string& where) override;

    // The filter's condition; empty lists every plan line the rights allow.
    std::string m_strWhere;
    // The condition the list shows: the filter's condition, bracketed, with the department
    // rights of the last reload.
    const std::string& ConditionInForce() const { return whereInForce_; }

    void initHXToolbar();
    void pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt);
    // Rebuilds the query and shows its first page.
    void RefData();
    // RefData, then the row of the same plan line as before is current again (when it is still listed).
    void RefDataKeepingRow();
    void SetColumnFormats();
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void Form_KeyDown(int KeyCode, int Shift);
    // Shows or hides the reserved-stock pane by option 7247.
    void Form_Resize();
    // The reservations of one plan line per warehouse, in the pane.
    void ShowReservedDetail(long long autoid);

    std::string Draw() const override;
    const suite::ListControl* ShownList() const override { return &VL1; }
    // press KEY, key NAME, line N, mark N, unmark N, open N, click page first|previous|next|last|N
    void Act(const suite::FormAction& action) override;

    // ---- controls ----
    suite::ListControl VL1;
    suite::PagedivCtl PagedivCtl1;
    suite::FlexGrid VSG;  // reserved-stock pane
    bool HSplitterBar1Visible = false;
    suite::CommandToolbar Toolbar1;
    suite::PortalToolbar HXToolbar1;
    pugi::xml_document DepDomHead;  // header of the plan a batch command examines

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void Dispatch(const std::string& key);
    std::string GetColumnSetting(const std::string& key, bool dialog);
    void ApplyLayout(const std::string& layout);
    void FilterAgain();
    void FilterSetup();
    void ColumnCommand();
    void OpenCurrentPlan();
    void DetailCommand();
    void EditCurrent();
    void BatchVerify();
    void BatchUnverify();
    void BatchRestore();
    // Claims the right and counts the marks; false when the command ends there.
    bool StartBatch(entry::CommandRight& right);
    void EndBatch(const std::string& text);
    bool GetVoucherXml(long long id);
    std::string QuotaExcessAtVerify(long long id);
    // A value of the row's data (the stored text, not the text a format shows).
    std::string RowData(int row, const std::string& key) const;

    std::string whereInForce_;
    std::string filterText_;
    bool laidOut_ = false;  // the list key has a stored layout
    std::unique_ptr<suite::DataRights> rights_;
    std::string m_DepRights;
    std::shared_ptr<entry::ClsPage> page_;
    std::shared_ptr<suite::ListPager> pdiv;
    std::shared_ptr<FrmCurrent> card_;
};

}  // namespace planlist
