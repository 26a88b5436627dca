// The work-plan reference window "Tavrel单参照作业计划生单": verified work plans of the
// equipment module that still have spare-part lines not taken into any plan (head list), and the
// spare-part lines of the work plans marked there (line list). The make command hands the marked
// rows over (the module state's madeByReference) and closes the window; leaving it any other way
// leaves the hand-over empty. Lines already taken into a plan are listed unmarked.
//
// Shown modally by the plan window's "cworkplan", with the filter's condition in strWhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entry/make_vouch_window.h"

namespace plan {

class FrmWorkPlanMakeVouch : public entry::MakeVouchWindow {
public:
    explicit FrmWorkPlanMakeVouch(entry::ModuleState& m);

    std::string Key() const override { return "FrmWorkPlanMakeVouch_key"; }
    std::string Caption() const override { return "Tavrel单参照作业计划生单"; }

    std::string strWhere;  // the work-plan condition, set before the window is shown
    std::vector<std::string> ComModel;  // display templates of card "EQ08"
    std::string ComModelText;

    void RefVouchHeadCheck(int16_t state) override;
    void RefToolbarCommand(const std::string& key) override;

    // The work plans whose lines are listed, in the order they were marked.
    const std::vector<std::string>& ListedPlans() const { return codes_; }

    std::string Draw() const override;

protected:
    void Form_Load() override;

private:
    ReferenceNames Names() const override;
    std::string ChosenTemplate() const override { return ComModelText; }
    void ApplyDepartmentRights();
    void LoadHeads() override;
    void ResetBodyList() override;
    void ShowWorkPlanLines();

    std::vector<std::string> codes_;
};

}  // namespace plan
