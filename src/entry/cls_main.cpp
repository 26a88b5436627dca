/*
 * Logs the module in and turns a menu id into a report or a window. A call looks for a report
 * first, then for a known menu, and falls back to the issuing reference window. A known menu needs
 * its right, then a confirmed filter if it names one, and only then is its window opened. The
 * filter's callback writes to the same module state that the window is given, so the filter has to
 * finish first.
 */
#include "entry/cls_main.h"

#include "db/option_registry.h"
#include "entry/cls_filter_back.h"
#include "entry/right_refusal.h"
#include "entry/filter_result.h"
#include "entry/menu_dispatcher.h"
#include "entry/menu_registration.h"
#include "entry/module_form.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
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
    RegisterMakeVouchMenu(m_->session);
    return true;
}

// Clears the flag alone. The next log-in fetches the login object anew but opens the connection
// only if it is no longer open.
bool ClsMain::ILoginable_LogOff() {
    m_->session.loggedIn = false;
    return true;
}

void ClsMain::ILoginable_CallFunction(const std::string& cMenuId, const std::string&, const std::string&,
                                      const std::string& cCmdLine) {
    RegisterMakeVouchMenu(m_->session);
    if (m_->session.login) SetFilterDepartmentRights(m_->session, *m_->session.login);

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
        FilterResult filter = ShowMenuFilter(issuing);
        if (!filter.confirmed) return;
        OpenWindow(issuing, "", filter);
        return;
    }
    if (!m_->session.business) return;
    // The right is asked for with -1. The calls with 0 are its counterpart for an unconfirmed
    // filter and for a window that fails to open; after a successful opening the window holds the
    // right.
    if (!m_->session.login->TaskExec(menu->rightId, -1)) {
        TellRightRefused(m_->session, menu->rightId);
        return;
    }
    // Read before the filter is shown, because the filter's callback looks at this switch both
    // when it sets up the warehouse item and when it checks the choice.
    if (cMenuId == "KY17") m_->warehousePick.byWarehouse = ReadOptions(m_->session).byWarehouse;
    FilterResult filter;
    // An empty filter name means the menu has no filter; the default result is then passed on, and
    // OpenWindow leaves it unused by the same test.
    if (*menu->filterName) {
        filter = ShowMenuFilter(*menu);
        if (!filter.confirmed) {
            m_->session.login->TaskExec(menu->rightId, 0);
            return;
        }
    }
    try {
        OpenWindow(*menu, cCmdLine, filter);
    } catch (...) {
        m_->session.login->TaskExec(menu->rightId, 0);
        throw;
    }
}

FilterResult ClsMain::ShowMenuFilter(const MenuEntry& menu) {
    auto filter = m_->session.services->NewGeneralFilter();
    // The callback object refers to the module state, so what it stores there is still available
    // after this filter object is gone.
    if (menu.filterCallback) filter->SetFilterCallback(std::make_shared<ClsFilterBack>(*m_));
    return ShowGeneralFilter(*filter, *m_->session.login, menu.filterName);
}

void ClsMain::OpenWindow(const MenuEntry& menu, const std::string& cCmdLine, const FilterResult& filter) {
    m_->session.Require({SessionMember::Business});
    std::shared_ptr<ModuleForm> window = m_->session.Windows().Take(menu.windowKey, *m_);
    if (*menu.rightId) window->HoldRight(menu.rightId);
    if (*menu.filterName) {
        window->SetFilterSummary(filter.text);
        window->SetFilterWhere(filter.where);
    }
    // Null for a window that is not a voucher window, which then skips the voucher steps here and
    // after the showing.
    auto voucher = std::dynamic_pointer_cast<VoucherForm>(window);
    // A voucher window sets itself up empty; only a command line with an id then opens a stored
    // voucher, whatever an earlier call opened in it.
    if (voucher) voucher->SetOpening({});
    m_formEnv = m_->session.business->CreateFormEnv(menu.windowKey, *window);
    m_->session.business->ShowForm(*window, "ST", menu.windowKey, menu.dialog, !menu.dialog, m_formEnv);
    std::string voucherId = VoucherIdOfCommandLine(cCmdLine);
    if (voucher && !voucherId.empty()) {
        // The opening is set before SetVoucherData is called, replacing the empty one given before
        // the window was shown.
        voucher->SetOpening(VoucherOpening::OfId(voucherId));
        voucher->SetVoucherData();
        voucher->SetTB("over");
        voucher->CheckSC();
    }
}

}  // namespace entry
