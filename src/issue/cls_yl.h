// The linked-query plug-in of the host windows: from the current line of a saved material
// requisition ("sqd"), material outbound document ("ckd") or generated purchase requisition
// ("qgd") back to the plans it was made from, each opened in a plan voucher window through the
// portal command line. A failing step ends the call and the person is told why.
#pragma once

#include "entry/session.h"
#include "suite/host/host_voucher.h"

namespace issue {

class ClsYL : public suite::ToolbarPlugin {
public:
    explicit ClsYL(entry::Session& session) : session_(session) {}

    void Init(std::shared_ptr<suite::Login>, suite::HostForm&, suite::VoucherControl&, suite::HostToolbar&) override {}
    // Keeps the host from running a command of its own for the button.
    void BeforeRunSysCommand(std::shared_ptr<suite::Login>, suite::HostForm&, suite::VoucherControl&,
                             const std::string&, const std::string&, bool& Cancel, const std::string&) override {
        Cancel = true;
    }
    void RunCommand(std::shared_ptr<suite::Login> objLogin, suite::HostForm& objForm, suite::VoucherControl& objVoucher,
                    const std::string& sKey, const std::string& VarentValue, const std::string& other) override;

private:
    void OpenPlan(const std::string& id);
    entry::Session& session_;
};

}  // namespace issue
