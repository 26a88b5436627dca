// The tracking filter dialog "过滤条件选择-计划跟踪": ranges of dates and codes, the appended
// flag and whether unverified plans count, turned into the older tracking window's condition
// (tracking.followWhere) over the plan lines view; confirming shows that window. Every opening starts
// from the defaults.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "basedata/cls_fun.h"
#include "entry/module_form.h"
#include "suite/controls/command_toolbar.h"
#include "suite/services/data_rights.h"
#include "suite/controls/form_controls.h"
#include "suite/host/portal_toolbar.h"
#include "suite/controls/ref_edit.h"

namespace planlist {

inline constexpr const char* kFilterKey = "frmFilter_key";

// The first and the last day of a business date's month, "YYYY-MM-DD".
std::string FirstDayOfMonth(const std::string& businessDate);
std::string LastDayOfMonth(const std::string& businessDate);

class FrmFilter : public entry::ModuleForm {
public:
    explicit FrmFilter(entry::ModuleState& m);

    std::string Key() const override { return kFilterKey; }
    std::string Caption() const override { return "过滤条件选择-计划跟踪"; }

    // Builds tracking.followWhere, closes the dialog and shows the older tracking window.
    void Command1_Click();
    void Command2_Click() { Unload(); }
    // The condition of the boxes as they stand, each clause led by " and ".
    std::string BuildCondition() const;

    std::string Draw() const override;
    // box N VALUE, refer N (the box's reference button), enter N, focus N, leave N,
    // check on|off, press filter|cancel
    void Act(const suite::FormAction& action) override;

    std::array<suite::RefEdit, 16> RefEdit;  // RefEdit1 to RefEdit15; 0 is not used
    suite::CheckBox Check1;
    suite::CommandToolbar Toolbar1;
    suite::PortalToolbar HXToolbar1;
    suite::FocusOrder Focus;

protected:
    void Form_Load() override;
    void Form_Unload() override { HXToolbar1.PortalObject = nullptr; }

private:
    void Box_KeyDown(int index, int keyCode);

    std::shared_ptr<basedata::ClsFun> clsFun_;
    std::unique_ptr<suite::DataRights> rights_;
    std::string m_DepRights;
};

}  // namespace planlist
