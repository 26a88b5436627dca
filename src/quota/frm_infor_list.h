// The quota list "部门费用定额列表": one row per quota line of the view v_qv_informationlist under
// the filter's condition, paged by line. From it the person filters, prints, chooses columns,
// verifies or unverifies the marked quotas in one go, and opens a quota in its voucher window.
#pragma once

#include <string>

#include "entry/list_window.h"

namespace quota {

class FrmInforList : public entry::ListWindow {
public:
    explicit FrmInforList(entry::ModuleState& m);

    // The list's condition: set by the dispatcher when the menu's filter is confirmed, and by the
    // filter command. Setting it rebuilds nothing by itself.
    std::string m_strWhere;
    void SetFilterWhere(const std::string& where) override { m_strWhere = where; }
    void SetFilterSummary(const std::string& text) override { m_strFilterText = text; }

    // Opens the current row's quota in a voucher window (a double click, the command "lc").
    void VL1_RowDblClick();

protected:
    std::string FilterSummary() const override { return m_strFilterText; }
    void Form_Load() override;
    bool RunOwnCommand(const std::string& cButtonId) override;

private:
    void LoadQuotaList();
    void SetColumnFormats();
    void Filter();
    void FilterSetup();
    // Verify (true) or unverify the quotas of the marked rows; rows in the other state are passed.
    void BatchVerify(bool verify);

    std::string m_strFilterText;
};

}  // namespace quota
