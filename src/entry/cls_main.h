// The entry class through which the portal drives the module: it takes the business object,
// logs in and dispatches menu calls. Host windows create instances of their own that share the
// same module-wide state.
#pragma once

#include <memory>
#include <string>

#include "entry/menu_dispatcher.h"
#include "entry/module_state.h"
#include "suite/portal.h"
#include "suite/report_service.h"

namespace entry {

class ClsMain : public suite::ILoginable {
public:
    explicit ClsMain(std::shared_ptr<ModuleState> state);

    std::shared_ptr<suite::Business> Business() const { return m_->gBusiness; }
    void SetBusiness(std::shared_ptr<suite::Business> bBus) { m_->gBusiness = std::move(bBus); }

    bool ILoginable_Login() override;
    bool ILoginable_LogOff() override;
    void ILoginable_CallFunction(const std::string& cMenuId, const std::string& cMenuName,
                                 const std::string& cAuthId, const std::string& cCmdLine) override;

    ModuleState& State() { return *m_; }

private:
    static bool CheckSubSystem(const suite::Login* login);
    void OpenWindow(const MenuEntry& menu, const std::string& cCmdLine, const std::string& where);
    // Shows the menu's filter; true when confirmed (the condition is then in `where`).
    bool ShowMenuFilter(const MenuEntry& menu, std::string& where);

    std::shared_ptr<ModuleState> m_;
    std::shared_ptr<suite::FormEnv> m_formEnv;
    std::unique_ptr<suite::ReportService> m_report;
};

}  // namespace entry
