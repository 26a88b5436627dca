// The voucher-window callbacks of the stock and purchasing modules' windows, as the entry class
// hands them on: the frame every member shares (the answer in strUserErr and bSuc, the guard that
// keeps the module out of accounts in which it is not set up) and the members that do work.
//
// Nothing here begins, commits or rolls back a transaction: changes run on the host's connection
// and stand or fall with the host's transaction; reads run on connections of their own.
#pragma once

#include "entry/module_state.h"
#include "suite/host/host_voucher.h"

namespace issue {

class IssueCallbacks : public suite::VoucherWindowCallbacks {
public:
    explicit IssueCallbacks(entry::ModuleState& m) : m_(m) {}

    // Fills a new document of the calling window from plan lines chosen in the reference window.
    void ButtonClick(std::string& sButtonKey, std::string& sMenuKey, suite::HostForm& oForm,
                     suite::VoucherControl& octlVoucher) override;
    // Only the keys Save locks, unless the document's save runs the receipt procedure.
    suite::TransactionLocks SaveLocks(const pugi::xml_document* domHead) override;
    // A plan typed by hand on a stock line: refused outside the user's departments, as its save is.
    std::string RefuseTypedPlan(const std::string& planCode, suite::Connection& cnnAccount,
                                suite::Login* login) override;
    // The plug-in entry stands on the downstream document that option 7245 names only.
    std::string PluginMenuAbsent(const std::string& card, suite::Connection& cnnAccount,
                                 suite::Login* login) override;
    // Locks the plans a document draws on, then holds it against them before the host writes it.
    void Save(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
              suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    // Writes requested and issued quantities back into the plan lines after the host wrote it.
    void AfterSave(const suite::Recordset* domHead, const suite::Recordset* domBody, suite::Connection& cnnAccount,
                   suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    // Takes back what a deleted document gave the plan lines.
    void Delete(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    // Purchase receipts apply or take back their lines through the receipt procedure.
    void Verify(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                suite::Login* login, std::string& strUserErr, bool& bSuc) override;
    void UnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody, suite::Connection& cnnAccount,
                  suite::Login* login, std::string& strUserErr, bool& bSuc) override;

    // The moments the module does not use: success.
    void PrintBill(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&, suite::Login*,
                   std::string& strUserErr, bool& bSuc, suite::Login*&) override;
    void DeleteLine(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&, suite::Login*,
                    std::string& strUserErr, bool& bSuc) override;
    void ctlVoucher1_DblClick(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                              suite::Login*, std::string& strUserErr, bool& bSuc) override;
    void VerifyRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                        std::string& strUserErr, bool& bSuc) override;
    void AfterVerify(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                     std::string& strUserErr, bool& bSuc) override;
    void UnVerifyRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                          std::string& strUserErr, bool& bSuc) override;
    void AfterUnVerify(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                       std::string& strUserErr, bool& bSuc) override;
    void CanModifyBody(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&, suite::Login*,
                       std::string& strUserErr, bool& bSuc) override;
    void CanModifyPosition(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                           suite::Login*, std::string& strUserErr, bool& bSuc) override;
    void DeleteRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&, suite::Login*,
                        std::string& strUserErr, bool& bSuc) override;
    bool DoAudition(std::string&, std::string&, std::string&, std::string&, std::shared_ptr<void>&) override {
        return false;
    }
    bool UndoAudition(std::string&, std::string&, std::string&, std::string&, std::shared_ptr<void>&) override {
        return false;
    }

private:
    entry::ModuleState& m_;
};

}  // namespace issue
