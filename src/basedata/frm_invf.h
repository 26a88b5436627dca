// The material sub-item indicator list "材料分项指标" (menu "KY31", right "ST090700"): lists,
// filters, prints and exports the indicators, opens them in the card, and deletes the marked one
// unless inventory classes are mapped to it or department expense quotas use it. At most one row
// is marked at a time. The rights of add, edit and delete are claimed for the command and given
// back when it ends. One instance, reused by every menu call.
#pragma once

#include <memory>
#include <string>

#include "basedata/frm_invfx.h"
#include "entry/filter_result.h"
#include "entry/list_window.h"
#include "suite/services/general_filter.h"
#include "suite/controls/list_control.h"

namespace basedata {

class FrmInvF : public entry::ListWindow {
public:
    explicit FrmInvF(entry::ModuleState& m);

    // Loads every indicator and enables "edit" and "delete" only when there is one.
    void LoadIndicatorList();

    suite::ListControl& VouchList = VL1;
    FrmInvFx& Card();

protected:
    void Form_Load() override;
    bool RunOwnCommand(const std::string& key) override;

private:
    void ShowQuery(const std::string& condition);
    int MarkedRows() const;
    void OpenCurrentRow();
    void DeleteMarked();
    suite::GeneralFilter& Filter();

    std::unique_ptr<suite::GeneralFilter> filter_;
    entry::FilterResult filtered_;  // what the last filter of this window gave
    std::shared_ptr<FrmInvFx> card_;
};

}  // namespace basedata
