// The department expense quota voucher (card "7701") as its window keeps it: the voucher control,
// the documents and select texts of the last load, and the procedures that load, save, delete,
// verify and unverify the voucher shown. The window owns one QuotaVoucher; what only the window
// can do (run another of its commands, set its toolbar) it answers through QuotaWindowHooks.
//
// Loads read through a connection of their own (they see what is committed); every write, and
// every test inside a write, runs in one transaction on the shared connection. Values are bound.
//
// The saves and state changes tell the person their outcome themselves and answer whether they
// wrote; nothing they meet leaves them as an exception, except a missing login or connection.
#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "entry/module_state.h"
#include "entry/voucher_opening.h"
#include "quota/department_rights.h"
#include "suite/services/data_rights.h"
#include "suite/db/database.h"
#include "suite/controls/voucher_control.h"

namespace quota {

inline constexpr const char* kQuotaCard = "7701";
inline constexpr const char* kQuotaWindowKey = "FrmInfor_key";
inline constexpr const char* kQuotaChangedText = "本单据已经不存在或被人修改过!";
inline constexpr const char* kQuotaCodeIndex = "IX_QV_Information_code";

// What the storage asks of the window it belongs to.
class QuotaWindowHooks {
public:
    virtual ~QuotaWindowHooks() = default;
    // Runs one of the window's commands as its toolbar would ("lastpage").
    virtual void RunCommand(const std::string& key) = 0;
    // Toolbar mode: "start" while a voucher is edited, "over" while browsing.
    virtual void SetTB(const std::string& mode) = 0;
};

// Where the members are defined, by group (the files beside this header):
//   quota_load.cpp          — loading and reloading under the department rights
//   quota_save_new.cpp      — saving a new quota
//   quota_save_edited.cpp   — saving an edited quota
//   quota_state_changes.cpp — delete, verify, unverify
class QuotaVoucher {
public:
    QuotaVoucher(entry::ModuleState& m, QuotaWindowHooks& hooks);
    QuotaVoucher(const QuotaVoucher&) = delete;
    QuotaVoucher& operator=(const QuotaVoucher&) = delete;

    suite::VoucherControl ctlVoucher1;

    // ---- window variables the storage shares with the window's commands and entry rules ----
    pugi::xml_document m_domHead, m_domBody;  // documents as last taken from the control
    std::string m_strConn;                    // the loads' own connection text
    std::string m_strMsg;                     // error text of the numbering and the checks
    std::string m_strVoucherNo;               // code from the numbering
    std::string m_strHeadSql, m_strBodySql;   // select texts of the last load
    suite::Recordset m_rsHead, m_rsBody;      // the rows of the last load
    std::string m_strDepWhere;                // department condition of the last load by id
    suite::Params m_depParams;                // its bound codes
    std::unique_ptr<suite::DataRights> m_objDataRights;  // the window's rights service, made on first use
    std::string m_strDepCodes;                           // what it granted last, as it answered

    // The departments the user may write, asked again of the window's rights service.
    DepartmentGrant WindowDepartments();

    // ---- loading: a select that fails leaves its document empty, nothing is raised ----
    // A stored voucher always comes with its header and, under the department data rights, only
    // the lines of the user's departments.
    // The stored voucher of an opening by id, else an empty voucher (the columns of the two views,
    // no rows). m_domHead and m_domBody keep what they held.
    void SetVoucherData(const entry::VoucherOpening& opening);
    // The voucher with this id.
    void LoadVoucherById(const std::string& id);
    // The voucher the control shows, read again; an empty voucher when it has no id or is gone.
    void ReloadVoucher();
    // The columns of the two views as a new empty voucher in the control, as "add" starts it;
    // throws suite::Error when the views cannot be read.
    void LoadEmptyVoucher();

    // ---- writing (true when written) ----
    // Numbers and inserts the voucher being added. An automatically numbered code that is taken
    // already gives way to the next one; a typed one is refused with "单据号重复,请重新输入!".
    // Lines without indicator or without an amount are not stored.
    bool SaveNewVoucher();
    // Writes the header and the changed lines; refused with nothing written when the header or
    // a changed line no longer carries the version read with it.
    bool SaveEditedVoucher();
    // Asks first; refused when the voucher changed since it was shown.
    bool DeleteVoucher();
    bool VerifyVoucher();
    bool UnverifyVoucher();

    // The id of the voucher shown ("" when none), from the control's header document.
    std::string ShownId() const;

private:
    // The selects of the voucher with this id under the department rights; the lines' parameters.
    suite::Params SelectByIdUnderRights(const std::string& id);
    // Both selects through a connection of their own, into the documents, onto the control.
    void LoadInto(pugi::xml_document& head, pugi::xml_document& body, const suite::Params& headParams,
                  const suite::Params& bodyParams);
    // One attempt of the new save inside its transaction: 1 stored, 0 failed, -1 the code is
    // taken (try the next one).
    int SaveNewAttempt(suite::Connection& conn);
    bool SetVerified(bool verify);
    std::string ConnectionText() const;

    entry::ModuleState& m_;
    QuotaWindowHooks& hooks_;
};

}  // namespace quota
