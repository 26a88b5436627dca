// The plan voucher (card "7201") as its window keeps it: the voucher control, the documents and
// select texts of the last load, and the procedures that load, save and change the state of the
// plan shown. The window owns one PlanVoucher and runs these procedures from its commands; what
// only the window can do (run another of its commands, set its toolbar and buttons) it answers
// through PlanWindowHooks.
//
// Errors: the saves and state changes roll back their own transaction and end with false. An
// error before a transaction begins (the connection cannot be opened, no header row to read, a
// failed look-up in the quota check of an edited save) reaches the caller as suite::Error; the
// window's command handler shows it as its generic read error. No error leaves SaveNewVoucher. The loads never raise; the
// message senders raise only when the documents they read hold no row.
//
// Ids that come from outside (command lines, portal messages, documents) are bound as whole
// numbers; a text that is none matches no plan.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "entry/module_state.h"
#include "entry/voucher_opening.h"
#include "suite/services/audit_history.h"
#include "suite/db/database.h"
#include "suite/controls/voucher_control.h"

namespace plan {

inline constexpr const char* kPlanCard = "7201";
inline constexpr const char* kPlanWindowKey = "frmvouch_key";
inline constexpr const char* kPlanHeadTable = "qv_MaterialAppVouch";
inline constexpr const char* kPlanChangedText = "本单据已经不存在或被人修改过!";
// Told after a save that took back the approval of the quantities (after the plan's code).
inline constexpr const char* kApprovalTakenBackText =
    "有行的批复数量已清零或尚未批复, 批复已取消: 请重新批复后再提交或审核!";

// What the storage asks of the window it belongs to.
class PlanWindowHooks {
public:
    virtual ~PlanWindowHooks() = default;
    // Runs one of the window's commands as its toolbar would ("lastpage", "refresh").
    virtual void RunCommand(const std::string& key) = 0;
    // Toolbar mode: "start" while a voucher is edited, "over" while browsing.
    virtual void SetTB(const std::string& mode) = 0;
    // Recomputes the enabled state of the buttons from the voucher shown.
    virtual void CheckSC() = 0;
};

// How a caller runs the expense-quota check.
struct QuotaCheckParams {
    bool forNewPlan = false;         // the header id must be empty (new plan) or filled (stored plan)
    int32_t leaveOutPlanId = 0;      // a plan whose stored lines do not count against the quota
    bool verifiedPlansOnly = false;  // only verified plans use up the quota
    std::string amountLabel;         // "本次填报金额:" or "本次审核金额:"
    std::function<void()> beforeRefusal;  // runs before the wait window closes on a refusal
};

// A plan line as the expense-quota check reads it.
struct PlanLineAmount {
    std::string invCode, dueDate, amount;
};
// The refusal text for the first group of lines beyond what remains of the department's quota,
// or nullopt when every group fits; a line held against a quota whose demand date is missing or
// lies in no accounting period is refused naming it. Reads on `conn`; within a transaction it
// locks the quotas it reads until the transaction ends.
std::optional<std::string> QuotaExcess(entry::Session& session, suite::Connection& conn, const std::string& depCode,
                                       const std::string& depName, const std::vector<PlanLineAmount>& lines,
                                       const QuotaCheckParams& params);
// The check every verification of a stored plan makes (the window's, the plan list's batch and
// the approver's final agreement), run on the connection of the transaction that verifies: the
// plan's stored lines against what remains of its department's quotas when options 7236 and 7238
// put the check at verification; nullopt when it fits, the check is off or the plan is gone.
std::optional<std::string> QuotaRefusalAtVerify(entry::Session& session, suite::Connection& conn, long long planId);

// Where the members are defined, by group (the files beside this header):
//   plan_load.cpp            — loading and reloading, current stock, the rights of a shown plan
//   plan_save_new.cpp        — saving a new plan (SaveNewVoucher and its attempts)
//   plan_save_edited.cpp     — saving an edited plan
//   plan_approve.cpp         — 批复: ApproveQuantities
//   plan_quota_check.cpp     — the expense quota check of save and verify
//   plan_state_changes.cpp   — verify, unverify, close, open, a line closed or opened
//   plan_delete.cpp          — DeleteVoucher
//   approval_flow.cpp        — CheckApprovalFlow
//   plan_workflow_window.cpp — submit and undo submit
//   function_tasks.cpp       — claiming and freeing function tasks
//   portal_messages.cpp      — portal messages and the audit request
class PlanVoucher {
public:
    PlanVoucher(entry::ModuleState& m, PlanWindowHooks& hooks);
    PlanVoucher(const PlanVoucher&) = delete;
    PlanVoucher& operator=(const PlanVoucher&) = delete;

    suite::VoucherControl ctlVoucher1;

    // ---- window variables the storage shares with the window's commands ----
    pugi::xml_document m_domHead, m_domBody;        // documents as last taken from the control
    pugi::xml_document m_domMsgHead, m_domMsgBody;  // documents the portal messages read
    std::string m_strConn;                          // the loads' own connection text
    std::string m_strErr;                           // error text of the numbering
    std::string m_strNewCode;                       // code taken by the numbering
    std::string m_strSavedId;                       // id the last new plan was stored under; empty when it failed
    std::string m_strHeadSql, m_strBodySql;         // select texts of the last load
    suite::Recordset m_rsHead, m_rsBody;            // the rows of the last load
    std::string m_strRightWhere;                    // department condition of the last load by id
    suite::Params m_rightParams;                    // its bound codes
    int16_t m_bApproving = 0;                       // -1 in the approve-quantities mode

    // ---- loading ----
    // Every load of a stored plan keeps to the user's departments (option 7241); when they cannot
    // be read the user is told why and no plan is shown.
    // The stored plan of an opening by id (the user is told when it is gone or out of his
    // departments), else an empty plan.
    void SetVoucherData(const entry::VoucherOpening& opening);
    // The plan the control shows, read again.
    void ReloadVoucher();
    // The plan with this id, then its audit history to the portal.
    void LoadVoucherById(const std::string& id);

    // ---- saving (true when the plan was stored; the control is then browsing) ----
    // Automatic approval (option 7234) runs before the quota check, so that the check holds the
    // amounts that will be stored. An automatically numbered code that exists already is replaced
    // by the next one, ten attempts in all; a typed one is refused.
    bool SaveNewVoucher();
    // Refuses, with nothing written, when the header or a changed line no longer carries the
    // version it was read with; a deleted line is removed only from its own plan.
    bool SaveEditedVoucher();
    // Approved quantity from the planned one where it is 0, amounts recomputed on every line,
    // the approver and business date into the header.
    void ApproveQuantities();
    // Holds the plan as the control shows it against the department expense quotas; false
    // after the refusal message was shown.
    bool CheckPlanQuota(const QuotaCheckParams& params);
    // Under quota control every line needs the demand date whose month picks its quota: false
    // after the person was told the first line without one.
    bool RefuseLineWithoutDueDate();

    // ---- state changes (true when written; each runs in one transaction) ----
    // Asks first; a plan changed since it was shown is refused, one deleted meanwhile deletes
    // nothing without a word.
    bool DeleteVoucher();
    bool VerifyVoucher();
    bool UnverifyVoucher();
    bool CloseVoucher();
    bool OpenVoucher();
    // The context menu's 行关闭 and 行打开 on the current line.
    bool CloseCurrentLine();
    bool OpenCurrentLine();

    // ---- portal messages and function tasks ----
    void SendShowViewMessage(const std::string& sViewID, const std::string& strMessageType);
    void SendPortalMessage(const std::string& strFormGuid, const std::string& strCardNumber, const std::string& strID,
                           const std::string& strMessageType, const std::string& strmaker, const std::string& hxts,
                           const std::string& VoucherCode, const std::string& strAuditAuthId,
                           const std::string& strAbandonAuthId);
    void SendMessgeToPortal(const std::string& strMessageType);
    void RequestAudit();
    bool ApplyTask(const std::string& TaskID);
    bool FreeTask(const std::string& TaskID);
    // Empty when the plan of m_domMsgHead runs under an approval flow and its steps were read
    // into m_flowSteps; otherwise why not ("该单据未进入审批流!" or the component's reason).
    std::string CheckApprovalFlow();
    std::vector<suite::AuditStep> m_flowSteps;
    bool ApplyTaskIfAny(const std::string& TaskID);
    bool FreeTaskIfAny(const std::string& TaskID);

    // ---- workflow submission and withdrawal (the commands "submit" and "cancel") ----
    // Each hands the plan shown to the approval workflow, or takes its submission back, inside a
    // long transaction of its own, and tells the user the outcome ("提交成功", "撤销成功" or the
    // reason, untitled). The submission then shows the plan again and sets the buttons (SetTB
    // "over", CheckSC); the withdrawal runs the command "refresh". The portal toolbar is the
    // window's to refresh afterwards. An error outside the workflow calls (no header row, a long
    // transaction that cannot start) reaches the caller as suite::Error.
    void SubmitVoucher();
    void UndoSubmitVoucher();

private:
    // The common steps of a load: both selects through a connection of their own, into the
    // documents, onto the control. False when the read or the display failed, which is told.
    bool LoadInto(pugi::xml_document& head, pugi::xml_document& body, const suite::Params& headParams,
                  const suite::Params& bodyParams);
    void ShowFlagsAsText();
    void RefreshCurrentStock(pugi::xml_document& body);
    // The selects of the plan with this id under the department condition, into m_strHeadSql and
    // m_strBodySql; false (columns only, the user told) when the rights cannot be read.
    bool SelectByIdUnderRights(const std::string& id, suite::Params& params);
    // The control shows no plan although one with this id is stored.
    bool StoredButHidden(const std::string& id);
    // The id of the plan shown, from the control's header document ("" when none); throws
    // suite::Error when the document holds no row.
    std::string ShownPlanId();
    bool SaveNewAttempts(suite::Connection& conn, bool checkQuota);
    // The edited plan's save up to its stored write; `approvalTakenBack`: the plan lost its approval.
    bool WriteEdited(bool& approvalTakenBack);
    // Verify or unverify: sets or clears the verifier and date.
    bool SetVerified(bool verify);
    bool SetClosed(bool close);
    bool SetLineClosed(bool close);
    std::string ConnectionText() const;

    entry::ModuleState& m_;
    PlanWindowHooks& hooks_;
};

}  // namespace plan
