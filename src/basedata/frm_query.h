// The requirement type list "需求类型" (menu "KY13", right "ST0902"): lists, filters, prints and
// exports the types, opens them in the card for adding and editing, and deletes the marked types
// that no plan names. One instance, reused by every menu call.
#pragma once

#include <memory>
#include <string>

#include "basedata/frm_querys.h"
#include "basedata/window_support.h"
#include "suite/general_filter.h"
#include "suite/list_control.h"

namespace basedata {

class FrmQuery : public BaseDataForm {
public:
    explicit FrmQuery(entry::ModuleState& m);

    std::string Key() const override { return "frmQuery_key"; }
    std::string Caption() const override { return "需求类型"; }

    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId) override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void initHXToolbar();
    void LoadTypeList();

    suite::ListControl VSG1;
    // The card, made on first use and reused.
    FrmQuerys& Card();

    std::string Draw() const override;
    const suite::ListControl* ShownList() const override { return &VSG1; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool ActOwn(const suite::FormAction& action) override;

private:
    void Dispatch(const std::string& key);
    void ShowTypes(suite::Recordset& rows);
    void ReloadFiltered();
    void OpenCurrentRow(bool byEdit);
    void DeleteChosen();
    suite::GeneralFilter& Filter();

    std::unique_ptr<suite::GeneralFilter> filter_;
    std::shared_ptr<FrmQuerys> card_;
};

}  // namespace basedata
