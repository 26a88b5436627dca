// The indicator-to-item mapping window "材料分项指标存货对照": the indicators on the left, the items
// mapped to one indicator on the right (table qv_invdzitem, apart from the class mapping). Items
// are added to the marked indicator through the inventory reference, several at a time, and
// removed by marking them. No menu opens it; it is registered under "FrmInvDz_key".
#pragma once

#include <memory>
#include <string>

#include "basedata/frm_invfx.h"
#include "entry/filter_result.h"
#include "entry/list_window.h"
#include "suite/services/general_filter.h"
#include "suite/controls/list_control.h"

namespace basedata {

class FrmInvDz : public entry::ListWindow {
public:
    explicit FrmInvDz(entry::ModuleState& m);

    void LoadIndicatorList();
    // The items mapped to the indicator; an empty code shows none.
    void LoadItemList(const std::string& indicator);

    suite::ListControl VouchListInv;  // indicators
    suite::ListControl& VouchList = VL1;  // items of one indicator

protected:
    void Form_Load() override;
    bool RunOwnCommand(const std::string& key) override;
    std::string DrawBody() const override;
    // "inv line|mark|unmark|open N" acts on the indicator list; the other list actions on the items.
    bool ActOwn(const suite::FormAction& action) override;

private:
    void ShowItems(suite::Recordset& rows);
    std::string CurrentIndicator() const;
    void AddItems();
    void EditIndicator();
    void DeleteItems();
    FrmInvFx& IndicatorCard();
    suite::GeneralFilter& Filter();

    std::string chosenIndicator_;
    std::unique_ptr<suite::GeneralFilter> filter_;
    entry::FilterResult filtered_;  // what the last filter of this window gave
    std::shared_ptr<FrmInvFx> card_;
};

}  // namespace basedata
