// The plan list "Tavrel单列表": one row per plan line with its plan header's columns, paged under
// the filter's condition and the department rights. From it a plan opens in the plan window, the
// plans of marked lines are verified or unverified and balanced lines restored in one command,
// and the stock that a line occupies is shown per warehouse and maintained on a card. One window
// per component, reused by every menu call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "entry/command_right.h"
#include "entry/list_window.h"
#include "planlist/list_support.h"
#include "plan/store/plan_changes.h"
#include "suite/services/data_rights.h"
#include "suite/controls/flex_grid.h"

namespace planlist {

class FrmCurrent;

inline constexpr const char* kPlanListKey = "frmvouchlist_key";

// Where the members are defined, by group (the files beside this header):
//   frm_vouch_list.cpp         — load, filter, the rows and their formats, the commands
//   frm_vouch_list_batch.cpp   — batch verify, unverify and restore
//   frm_vouch_list_detail.cpp  — the detail pane and opening the current plan
//   frm_vouch_list_console.cpp — the console's drawing and own actions
class FrmVouchList : public entry::ListWindow {
public:
    explicit FrmVouchList(entry::ModuleState& m);
    ~FrmVouchList() override;

    // A menu call on the loaded window shows the rows of its new condition at once.
    void SetFilterWhere(const std::string& where) override;
    void SetFilterSummary(const std::string& text) override { filterText_ = text; }

    // The filter's condition; empty lists every plan line the rights allow.
    std::string m_strWhere;
    // The condition the list shows: the filter's condition, bracketed, with the department
    // rights of the last reload.
    const std::string& ConditionInForce() const { return whereInForce_; }

    // Rebuilds the query and shows its first page.
    void RefData();
    // RefData, then the row of the same plan line as before is current again (when it is still listed).
    void RefDataKeepingRow();
    void SetColumnFormats();
    // Shows or hides the reserved-stock pane by option 7247.
    void Form_Resize();
    // The reservations of one plan line per warehouse, in the pane.
    void ShowReservedDetail(long long autoid);
    // The plan line the pane shows ("单据编号 存货编码 存货名称"); empty before it shows one.
    const std::string& ReservedLine() const { return reservedLine_; }

    // ---- controls beside the list ----
    suite::FlexGrid VSG;  // reserved-stock pane
    bool HSplitterBar1Visible = false;
    pugi::xml_document DepDomHead;  // header of the plan a batch command examines

protected:
    std::string FilterSummary() const override { return filterText_; }
    void Form_Load() override;
    void Form_Unload() override;
    bool RunOwnCommand(const std::string& key) override;
    std::string DrawBody() const override;
    // click page first|previous|next|last|N
    bool ActOwn(const suite::FormAction& action) override;

private:
    void FilterAgain();
    void FilterSetup();
    void OpenCurrentPlan();
    void DetailCommand();
    // The pane shows the current row's line and names it.
    void FollowCurrentRow();
    void EditCurrent();
    void BatchVerify();
    void BatchUnverify();
    void BatchRestore();
    // Claims the right and counts the marks; false when the command ends there.
    bool StartBatch(entry::CommandRight& right);
    void EndBatch(const std::string& text);
    // The plans of the marked rows, each once.
    std::set<long long> MarkedPlanIds() const;
    bool GetVoucherXml(long long id);
    // A value of the row's data (the stored text, not the text a format shows).
    std::string RowData(int row, const std::string& key) const { return Cell(row, key); }
    // Runs the statement on the plan in a transaction of its own, which on a server account locks
    // only the plan, when its stored state allows the change and `check` (run inside, after the
    // state) gives no refusal; otherwise why not, with nothing written.
    std::optional<std::string> ChangeStoredPlan(suite::Connection& conn, long long id, plan::PlanChange change,
                                                const std::string& sql, const suite::Params& params,
                                                const std::function<std::string()>& check = {});

    std::string whereInForce_;
    std::string filterText_;
    std::string reservedLine_;
    std::unique_ptr<suite::DataRights> rights_;
    std::string m_DepRights;
    std::shared_ptr<FrmCurrent> card_;
};

}  // namespace planlist
