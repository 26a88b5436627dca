// The requirement type list "需求类型" (menu "KY13", right "ST0902"): lists, filters, prints and
// exports the types, opens them in the card for adding and editing, and deletes the marked types
// that no plan names. One instance, reused by every menu call.
#pragma once

#include <memory>
#include <string>

#include "basedata/frm_querys.h"
#include "entry/filter_result.h"
#include "entry/list_window.h"
#include "suite/services/general_filter.h"
#include "suite/controls/list_control.h"

namespace basedata {

class FrmQuery : public entry::ListWindow {
public:
    explicit FrmQuery(entry::ModuleState& m);

    void LoadTypeList();

    suite::ListControl& VSG1 = VL1;
    // The card, made on first use and reused.
    FrmQuerys& Card();

protected:
    void Form_Load() override;
    bool RunOwnCommand(const std::string& key) override;

private:
    void ShowTypes(suite::Recordset& rows);
    void ReloadFiltered();
    void OpenCurrentRow(bool byEdit);
    void DeleteChosen();
    suite::GeneralFilter& Filter();

    std::unique_ptr<suite::GeneralFilter> filter_;
    entry::FilterResult filtered_;  // what the last filter of this window gave
    std::shared_ptr<FrmQuerys> card_;
};

}  // namespace basedata
