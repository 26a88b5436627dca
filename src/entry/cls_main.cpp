#include "entry/cls_main.h"

#include "db/option_registry.h"
#include "entry/cls_filter_back.h"
#include "entry/menu_dispatcher.h"
#include "entry/menu_registration.h"
#include "entry/module_form.h"
#include "entry/notify.h"
#include "entry/options.h"
#include "suite/services/services.h"

namespace entry {

ClsMain::ClsMain(std::shared_ptr<ModuleState> state) : m_(std::move(state)) {}

bool ClsMain::CheckSubSystem(const suite::Login* login) { return login && login->cSub_Id() == "WT"; }

bool ClsMain::ILoginable_Login() {
    if (!m_->session.business) return false;
    if (m_->session.loggedIn) return true;
    m_->session.login = m_->session.business->GetVBclsLogin();
    if (!CheckSubSystem(m_->session.login.get())) return false;
    // Logged in only once the connection is open: a failed open must not make later log-ins succeed.
    suite::Connection& conn = m_->Conn();
    if (!conn.IsOpen()) conn.Open(m_->session.login->HxDbName());
    m_->session.loggedIn = true;
    RegisterMakeVouchMenu(*m_);
    return true;
}

bool ClsMain::ILoginable_LogOff() {
    m_->session.loggedIn = false;
    return true;
}

void ClsMain::ILoginable_CallFunction(const std::string& cMenuId, const std::string&, const std::string&,
                                      const std::string& cCmdLine) {
    int departmentRights = GetStOption(*m_, db::option::kDepartmentRights);
    RegisterMakeVouchMenu(*m_);
    if (m_->session.login) m_->session.login->SetAuthString(departmentRights == 1 ? "department=true" : "department=false");

    std::string reportId = ReportIdOf(cMenuId);
    if (!reportId.empty()) {
        m_report = m_->session.services->NewReportService();
        m_report->OpenReport(reportId, *m_->session.login, "", nullptr);
        return;
    }
    std::optional<MenuEntry> menu = FindMenu(cMenuId);
    if (!menu) {
        // The issuing reference window: no right, and the filter comes before anything else.
        MenuEntry issuing = IssuingReferenceMenu();
        std::string where;
        if (!ShowMenuFilter(issuing, where)) return;
        m_->gFilterWhere = where;
        OpenWindow(issuing, "", "");
        return;
    }
    if (!m_->session.business) return;
    if (!m_->session.login->TaskExec(menu->rightId, -1)) {
        Notify(*m_, "操作员无此功能权限!");
        return;
    }
    if (cMenuId == "KY17") m_->gWhMode = GetStOption(*m_, db::option::kByWarehouse) == 1;
    std::string where;
    if (*menu->filterName && !ShowMenuFilter(*menu, where)) {
        m_->session.login->TaskExec(menu->rightId, 0);
        return;
    }
    try {
        OpenWindow(*menu, cCmdLine, where);
    } catch (...) {
        m_->session.login->TaskExec(menu->rightId, 0);
        throw;
    }
}

bool ClsMain::ShowMenuFilter(const MenuEntry& menu, std::string& where) {
    auto filter = m_->session.services->NewGeneralFilter();
    if (menu.filterCallback) filter->SetFilterCallback(std::make_shared<ClsFilterBack>(*m_));
    int16_t flag = 0;
    m_->gFilterOk = filter->ShowFilter(*m_->session.login, "", menu.filterName, "ST", m_->gFilterText, flag);
    if (m_->gFilterOk != -1) return false;
    where = filter->GetFilterWhere();
    return true;
}

void ClsMain::OpenWindow(const MenuEntry& menu, const std::string& cCmdLine, const std::string& where) {
    m_->session.Require({SessionMember::Business});
    std::shared_ptr<ModuleForm> window = m_->session.Windows().Take(menu.windowKey, *m_);
    if (*menu.rightId) window->HoldRight(menu.rightId);
    if (*menu.filterName) {
        window->SetFilterSummary(m_->gFilterText);
        window->SetFilterWhere(where);
    }
    auto voucher = std::dynamic_pointer_cast<VoucherForm>(window);
    // A voucher window sets itself up empty; only a command line with an id then opens a stored
    // voucher, whatever an earlier call left in the opening mode.
    if (voucher) m_->gOpenMode.clear();
    m_formEnv = m_->session.business->CreateFormEnv(menu.windowKey, *window);
    m_->session.business->ShowForm(*window, "ST", menu.windowKey, menu.dialog, !menu.dialog, m_formEnv);
    std::string voucherId = VoucherIdOfCommandLine(cCmdLine);
    if (voucher && !voucherId.empty()) {
        m_->gVoucherId = voucherId;
        m_->gOpenMode = "申请";
        voucher->SetVoucherData();
        voucher->SetTB("over");
        voucher->CheckSC();
    }
}

}  // namespace entry
