// The material sub-item indicator list "材料分项指标" (menu "KY31", right "ST090700"): lists,
// filters, prints and exports the indicators, opens them in the card, and deletes the marked one
// unless inventory classes are mapped to it or department expense quotas use it. At most one row
// is marked at a time. The rights of add, edit and delete are claimed for the command and given
// back when it ends. One instance, reused by every menu call.
#pragma once

#include <memory>
#include <string>

#include "basedata/frm_invfx.h"
#include "basedata/window_support.h"
#include "suite/general_filter.h"
#include "suite/list_control.h"

namespace basedata {

class FrmInvF : public BaseDataForm {
public:
    explicit FrmInvF(entry::ModuleState& m);

    std::string Key() const override { return "FrmInvF_key"; }
    std::string Caption() const override { return "材料分项指标"; }

    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId) override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void initHXToolbar();
    // Loads every indicator and enables "edit" and "delete" only when there is one.
    void LoadIndicatorList();

    suite::ListControl VouchList;
    FrmInvFx& Card();

    std::string Draw() const override;
    const suite::ListControl* ShownList() const override { return &VouchList; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool ActOwn(const suite::FormAction& action) override;

private:
    void Dispatch(const std::string& key);
    void ShowQuery(const std::string& condition);
    int MarkedRows() const;
    void OpenCurrentRow();
    void DeleteMarked();
    suite::GeneralFilter& Filter();

    std::unique_ptr<suite::GeneralFilter> filter_;
    std::shared_ptr<FrmInvFx> card_;
};

}  // namespace basedata
