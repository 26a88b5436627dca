// The entry class's voucher-window callbacks: the issuing subsystem does the work; without it the
// module behaves as in an account where it is not set up.
#include "entry/cls_main.h"

#include "entry/module_form.h"

namespace entry {
namespace {

// Routes the voucher window's events to the callbacks object that the session's windows hand out.
// Each handler that has a counterpart there asks Callbacks() anew and passes its arguments on
// unchanged, so the result, including strUserErr and bSuc, is then the callee's. When Callbacks()
// gives null, these handlers answer neutrally with success and no message, an empty string or the
// Account lock value, except ButtonClick, which raises an error. The remaining handlers do not ask
// for the callbacks and give a fixed answer.
void Success(std::string& strUserErr, bool& bSuc) {
    bSuc = true;
    strUserErr.clear();
}

}  // namespace

// Null when session.windows is unset, and Windows() is then not called, so callers must test the
// result. The caller's shared pointer keeps the callbacks object alive until its call returns,
// even if the session lets go of its own windows meanwhile.
std::shared_ptr<suite::VoucherWindowCallbacks> ClsMain::Callbacks() {
    return m_->session.windows ? m_->session.Windows().VoucherCallbacks(*m_) : nullptr;
}

void ClsMain::ButtonClick(std::string& sButtonKey, std::string& sMenuKey, suite::HostForm& oForm,
                          suite::VoucherControl& octlVoucher) {
    auto callbacks = Callbacks();
    // A button press has no neutral answer: returning quietly would look like a command that ran.
    // The error is raised before any argument is used.
    if (!callbacks) throw suite::Error(438, "对象不支持该属性或方法: ButtonClick");
    callbacks->ButtonClick(sButtonKey, sMenuKey, oForm, octlVoucher);
}

std::string ClsMain::RefuseTypedPlan(const std::string& planCode, suite::Connection& cnnAccount,
                                     suite::Login* login) {
    // The pointer lives only inside the if, so a null falls through to the empty answer below.
    // That answer is the same for whatever planCode was typed, since nothing here looks at it.
    if (auto callbacks = Callbacks()) return callbacks->RefuseTypedPlan(planCode, cnnAccount, login);
    return {};
}

std::string ClsMain::PluginMenuAbsent(const std::string& card, suite::Connection& cnnAccount, suite::Login* login) {
    if (auto callbacks = Callbacks()) return callbacks->PluginMenuAbsent(card, cnnAccount, login);
    return {};
}

// domHead is not read here, so a null document reaches the callee as null, and without callbacks
// the answer does not depend on it.
suite::TransactionLocks ClsMain::SaveLocks(const pugi::xml_document* domHead) {
    if (auto callbacks = Callbacks()) return callbacks->SaveLocks(domHead);
    return suite::TransactionLocks::Account;
}

// strUserErr and bSuc are outputs. Without callbacks, a call that comes in with bSuc false and an
// old message leaves with true and an empty text. An exception from the callbacks passes through
// to the caller.
void ClsMain::Save(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                   suite::Login* login, std::string& strUserErr, bool& bSuc) {
    // The return matters: going on to Success would turn a refusal by the callbacks into a success
    // and erase its message.
    if (auto callbacks = Callbacks()) return callbacks->Save(domHead, domBody, cnnAccount, login, strUserErr, bSuc);
    Success(strUserErr, bSuc);
}

// Takes recordsets where Save takes XML documents, so the two calls cannot share their arguments.
void ClsMain::AfterSave(const suite::Recordset* domHead, const suite::Recordset* domBody, suite::Connection& cnnAccount,
                        suite::Login* login, std::string& strUserErr, bool& bSuc) {
    if (auto callbacks = Callbacks())
        return callbacks->AfterSave(domHead, domBody, cnnAccount, login, strUserErr, bSuc);
    Success(strUserErr, bSuc);
}

// Nothing is deleted in this body. Without callbacks, success means only that this class raises no
// objection.
void ClsMain::Delete(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                     suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) {
    if (auto callbacks = Callbacks()) return callbacks->Delete(domHead, domBody, cnnAccount, login, strUserErr, bSuc);
    Success(strUserErr, bSuc);
}

void ClsMain::Verify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                     suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) {
    if (auto callbacks = Callbacks()) return callbacks->Verify(domHead, domBody, cnnAccount, login, strUserErr, bSuc);
    Success(strUserErr, bSuc);
}

void ClsMain::UnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                       suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) {
    if (auto callbacks = Callbacks())
        return callbacks->UnVerify(domHead, domBody, cnnAccount, login, strUserErr, bSuc);
    Success(strUserErr, bSuc);
}

// The unnamed parameters are left as they came, including the int and the login pointer passed by
// reference; only strUserErr and bSuc are written.
void ClsMain::PrintBill(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&, suite::Login*,
                        std::string& strUserErr, bool& bSuc, suite::Login*&) {
    Success(strUserErr, bSuc);
}

void ClsMain::DeleteLine(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                         suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void ClsMain::ctlVoucher1_DblClick(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                                   suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

// Answers success without undoing anything, whether or not the session has callbacks.
void ClsMain::VerifyRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                             std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void ClsMain::AfterVerify(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                          std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void ClsMain::UnVerifyRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                               suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void ClsMain::AfterUnVerify(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                            std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

// Tests no condition, so the answer is the same for each document and each value of the int.
void ClsMain::CanModifyBody(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                            suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void ClsMain::CanModifyPosition(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                                suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void ClsMain::DeleteRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                             std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

// The strings and the shared pointer are not written, so the caller finds in them what it passed
// in.
bool ClsMain::DoAudition(std::string&, std::string&, std::string&, std::string&, std::shared_ptr<void>&) {
    return false;
}

bool ClsMain::UndoAudition(std::string&, std::string&, std::string&, std::string&, std::shared_ptr<void>&) {
    return false;
}

}  // namespace entry
