// The entry class through which the portal drives the module: it takes the business object,
// logs in and dispatches menu calls. Host windows create instances of their own that share the
// same module-wide state and call its voucher-window callbacks; those are the issuing
// subsystem's, registered with the windows, and the members here only hand them on.
#pragma once

#include <memory>
#include <string>

#include "entry/filter_result.h"
#include "entry/menu_dispatcher.h"
#include "entry/module_state.h"
#include "suite/host/host_voucher.h"
#include "suite/host/portal.h"
#include "suite/services/report_service.h"

namespace entry {

// Order of use: SetBusiness, then ILoginable_Login, then ILoginable_CallFunction. The session
// lives in the shared state, so a log-in through one instance counts for the others on that state,
// while the form environment and the report service belong to the single instance.
class ClsMain : public suite::ILoginable, public suite::VoucherWindowCallbacks {
public:
    // `state` must not be null, since the members use it unchecked. Ownership is shared: the state
    // lives at least as long as the last instance that holds it.
    explicit ClsMain(std::shared_ptr<ModuleState> state);

    // Null as long as no business object has been set; log-in then fails, and a menu that is in
    // the table does nothing.
    std::shared_ptr<suite::Business> Business() const { return m_->session.business; }
    // Replaces the object for every instance on the same state. The logged-in flag is left alone,
    // so while it is set a further log-in keeps the old login object; log off first to have the
    // new object's login fetched.
    void SetBusiness(std::shared_ptr<suite::Business> bBus) { m_->session.business = std::move(bBus); }

    // False without a business object or when the login belongs to another subsystem. When already
    // logged in it answers true at once and fetches nothing.
    bool ILoginable_Login() override;
    // Answers true in every case, even when nobody was logged in.
    bool ILoginable_LogOff() override;
    // Only the menu id and the command line are used. The command line matters for voucher windows
    // alone, where an id in it opens that stored voucher; without one the window opens empty.
    void ILoginable_CallFunction(const std::string& cMenuId, const std::string& cMenuName,
                                 const std::string& cAuthId, const std::string& cCmdLine) override;

    // A reference into the shared state: changes made through it are seen by the other instances,
    // and it must not be kept beyond the state's life.
    ModuleState& State() { return *m_; }

    // Kept for the host; nothing in the module reads it.
    std::shared_ptr<void> Old_ModuleCls;

    // ---- voucher-window callbacks of the host windows (cls_main_voucher.cpp) ----
    void ButtonClick(std::string& sButtonKey, std::string& sMenuKey, suite::HostForm& oForm,
                     suite::VoucherControl& octlVoucher) override;
    // Answers through its return value; unlike Save it has neither an error text nor a success
    // flag to fill.
    suite::TransactionLocks SaveLocks(const pugi::xml_document* domHead) override;
    std::string RefuseTypedPlan(const std::string& planCode, suite::Connection& cnnAccount,
                                suite::Login* login) override;
    std::string PluginMenuAbsent(const std::string& card, suite::Connection& cnnAccount, suite::Login* login) override;
    // The outcome goes back through strUserErr and bSuc, both the caller's own variables. The two
    // documents are const, so they cannot be changed through these pointers.
    void Save(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
              suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    // Takes recordsets where Save takes XML documents, so code that reads the head or body in one
    // cannot be moved to the other unchanged.
    void AfterSave(const suite::Recordset* domHead, const suite::Recordset* domBody, suite::Connection& cnnAccount,
                   suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    void Delete(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    // Has the same parameter list as Save, Delete and UnVerify, so the compiler will not notice a
    // call handed on to the wrong one of them.
    void Verify(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    void UnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                  suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    // The rest only answer success.
    void PrintBill(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                   suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc,
                   suite::Login*& oLogin) override;
    void DeleteLine(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                    suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    void ctlVoucher1_DblClick(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                              suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                              bool& bSuc) override;
    void VerifyRollBack(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                        suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                        bool& bSuc) override;
    void AfterVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                     suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    void UnVerifyRollBack(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                          suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                          bool& bSuc) override;
    void AfterUnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                       suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                       bool& bSuc) override;
    void CanModifyBody(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                       suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                       bool& bSuc) override;
    void CanModifyPosition(const pugi::xml_document* domHead, const pugi::xml_document* domBody, int& icurrRow,
                           suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                           bool& bSuc) override;
    void DeleteRollBack(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                        suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                        bool& bSuc) override;
    // The answer is the returned bool, not a bSuc parameter, and neither a connection nor a login
    // is passed in.
    bool DoAudition(std::string& keyData, std::string& auditAction, std::string& context, std::string& bizData,
                    std::shared_ptr<void>& calledCtx) override;
    bool UndoAudition(std::string& keyData, std::string& auditAction, std::string& context, std::string& bizData,
                      std::shared_ptr<void>& calledCtx) override;

private:
    // The registered callbacks for one call; nullptr when the program registered none.
    std::shared_ptr<suite::VoucherWindowCallbacks> Callbacks();

    // Accepts a login of subsystem "WT" only; a null login gives false, so the caller need not
    // test for it first.
    static bool CheckSubSystem(const suite::Login* login);
    // `filter`: what the menu's filter gave, handed to a window that has one.
    void OpenWindow(const MenuEntry& menu, const std::string& cCmdLine, const FilterResult& filter);
    // The caller must look at `confirmed` in the result before opening a window. The module's
    // callback is attached only for menus that ask for it.
    FilterResult ShowMenuFilter(const MenuEntry& menu);

    // What has to be common to all instances belongs in here, not in a member of this class.
    std::shared_ptr<ModuleState> m_;
    // The environment of the window last opened through this instance; the next opening replaces
    // it.
    std::shared_ptr<suite::FormEnv> m_formEnv;
    // A member so that the report service outlives the menu call that opened it. It is null until
    // the first report, and the next report destroys the previous service.
    std::unique_ptr<suite::ReportService> m_report;
};

}  // namespace entry
