/*
 * Passes the make button's command on to the plan-filling routine and creates toolbar plug-ins by
 * exact, case-sensitive object name.
 */
#include "issue/cls_make_vouch.h"

#include "issue/cls_yl.h"
#include "issue/fill_host_document.h"

namespace issue {

void ClsMakeVouch::RunCommand(std::shared_ptr<suite::Login> objLogin, suite::HostForm& objForm,
                              suite::VoucherControl& objVoucher, const std::string&, const std::string&,
                              const std::string&) {
    FillFromPlansByPlugin(m_, std::move(objLogin), objForm, objVoucher);
}

std::shared_ptr<suite::ToolbarPlugin> NewToolbarPlugin(entry::ModuleState& m, const std::string& objectName) {
    // Both plug-ins keep references, not copies, so the module state and its session must outlive
    // them.
    if (objectName == "Q9Plenmor.ClsYL") return std::make_shared<ClsYL>(m.session);
    if (objectName == "Q9Plenmor.ClsMakeVouch") return std::make_shared<ClsMakeVouch>(m);
    return nullptr;
}

}  // namespace issue
