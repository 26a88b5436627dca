// The make plug-in of the host windows' toolbars: fills a new document of the window from plan
// lines chosen in the reference window, as the plug-in menu entry does, with its own differences
// (see FillFromPlansByPlugin). It keeps nothing between calls.
#pragma once

#include "entry/module_state.h"
#include "suite/host/host_voucher.h"

namespace issue {

class ClsMakeVouch : public suite::ToolbarPlugin {
public:
    explicit ClsMakeVouch(entry::ModuleState& m) : m_(m) {}

    void Init(std::shared_ptr<suite::Login>, suite::HostForm&, suite::VoucherControl&, suite::HostToolbar&) override {}
    void BeforeRunSysCommand(std::shared_ptr<suite::Login>, suite::HostForm&, suite::VoucherControl&,
                             const std::string&, const std::string&, bool& Cancel, const std::string&) override {
        Cancel = true;
    }
    // Every key and variant fills.
    void RunCommand(std::shared_ptr<suite::Login> objLogin, suite::HostForm& objForm, suite::VoucherControl& objVoucher,
                    const std::string& sKey, const std::string& VarentValue, const std::string& other) override;

private:
    entry::ModuleState& m_;
};

// The module's plug-in of a custom button's object name ("Q9Plenmor.ClsYL",
// "Q9Plenmor.ClsMakeVouch"); nullptr for any other name.
std::shared_ptr<suite::ToolbarPlugin> NewToolbarPlugin(entry::ModuleState& m, const std::string& objectName);

}  // namespace issue
