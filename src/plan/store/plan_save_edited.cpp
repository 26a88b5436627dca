// Saving the changes made to a stored plan: in one transaction, the header and every changed
// line are written only while they still carry the versions read with them; lines are added and
// deleted by their marks. A row changed or deleted by someone else refuses the whole save. On a
// server account the transaction locks the plan and the quotas it is held against, nothing more.
#include "entry/notify.h"
#include "entry/new_keys.h"
#include "entry/option_snapshot.h"
#include "entry/sql_builders.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "plan/store/department_rights.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_locks.h"
#include "plan/store/plan_voucher.h"
#include "suite/base/typed_number.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

using entry::Transaction;
using entry::WholeNumber;

// Someone else's change met: nothing of this save is kept.
bool Refuse(const entry::Session& session, Transaction& tx) {
    tx.Rollback();
    entry::Notify(session, kPlanChangedText);
    return false;
}

// A builder that cannot make the statement says why; nothing of the save is kept.
bool BuilderFailed(const entry::Session& session, Transaction& tx, const std::string& err) {
    tx.Rollback();
    entry::Notify(session, err, "");
    return false;
}

bool HasInventory(const pugi::xml_node& row) {
    return suite::HasAttribute(row, suite::kEditProp) && suite::HasAttribute(row, "cinvcode") &&
           !entry::GetAttrValue(row, "cinvcode").empty();
}

long long AddedLineCount(const pugi::xml_document& body) {
    long long count = 0;
    for (pugi::xml_node row : suite::SelectRows(body))
        count += suite::EditProp(row) == suite::kEditAdded && HasInventory(row) ? 1 : 0;
    return count;
}

// Whether the edit left a line without the quantity approved for it: a line whose approved
// quantity is no longer the stored one (a quantity entered again resets it to 0), or a line added
// since. The approval was given to the lines as they were.
bool ResetsApproval(suite::Connection& conn, const pugi::xml_document& body, long long id) {
    for (pugi::xml_node row : suite::SelectRows(body)) {
        if (!HasInventory(row)) continue;
        const std::string mark = suite::EditProp(row);
        if (mark == suite::kEditAdded) return true;
        if (mark != suite::kEditModified) continue;
        auto stored = conn.Scalar("select pfiquantity from qv_MaterialAppVouchs where autoid = ? and id = ?",
                                  {entry::IdParam(entry::GetAttrValue(row, "autoid")), id});
        if (!stored) continue;  // gone: the line's update refuses the save
        if (suite::TypedNumberValue(stored->Text(), "已保存的批复数量").Round(6) !=
            suite::TypedNumberValue(entry::GetAttrValue(row, "pfiquantity"), "批复数量").Round(6))
            return true;
    }
    return false;
}

// `quotaHolds` runs within the transaction once the plan is known to be unchanged; false: it
// rolled back and told why. With `keepApprovalWhole`, an approved plan whose edit reset an
// approved quantity is saved without its approval, and `approvalTakenBack` says so.
bool WriteEditedPlan(entry::Session& session, suite::Connection& conn, const pugi::xml_document& head,
                     const pugi::xml_document& body, PlanChange change,
                     const std::function<bool(Transaction&)>& quotaHolds, bool keepApprovalWhole,
                     bool& approvalTakenBack) {
    entry::NewKeys lineKeys(conn, "QV_MaterialAppVouchs", "autoID", AddedLineCount(body));
    const PlanRights rights = ReadPlanRights(session);
    Transaction tx(conn, suite::TransactionLocks::Keys);
    pugi::xml_node headRow = suite::RowAt(head, 0);
    std::optional<long long> id = WholeNumber(entry::GetAttrValue(headRow, "id"));
    if (id) conn.LockKeys({PlanLockKey(*id)});
    if (!id || !entry::VersionMatches(conn, kPlanHeadTable, *id, entry::GetAttrValue(headRow, "hxts")))
        return Refuse(session, tx);
    if (!DepartmentPermits(session, rights, conn, *id, tx)) return false;
    if (!StatePermits(session, conn, *id, change, tx)) return false;
    if (!quotaHolds(tx)) return false;

    std::string err;
    entry::SqlStatement update =
        entry::BuildUpdateSql(conn, headRow, -1, "QV_MaterialAppVouch", "id", "id", err);
    if (update.empty()) return BuilderFailed(session, tx, err);
    if (update.ExecuteOn(conn) == 0) return Refuse(session, tx);
    // The department the plan is moved to must be one of the user's too.
    if (!DepartmentPermits(session, rights, conn, *id, tx)) return false;
    approvalTakenBack = keepApprovalWhole && !entry::Trim(entry::GetAttrValue(headRow, "cperf")).empty() &&
                        ResetsApproval(conn, body, *id);
    if (approvalTakenBack)
        conn.Execute("update QV_MaterialAppVouch set cperf = null, cperfdate = null where id = ?", {*id});

    for (pugi::xml_node row : suite::SelectRows(body)) {
        std::string mark = suite::EditProp(row);
        if (mark == suite::kEditModified && HasInventory(row)) {
            update = entry::BuildUpdateSql(conn, row, 0, "QV_MaterialAppVouchs", "id", "autoid", err);
            if (update.empty()) return BuilderFailed(session, tx, err);
            if (update.ExecuteOn(conn) == 0) return Refuse(session, tx);
        } else if (mark == suite::kEditAdded && HasInventory(row)) {
            const long long autoid = lineKeys.Next();
            entry::SqlStatement insert =
                entry::BuildInsertSql(session, conn, row, 0, "QV_MaterialAppVouchs", "ID", "autoID", *id, autoid, err);
            if (insert.empty()) throw suite::Error(-1, err);
            insert.ExecuteOn(conn);
        } else if (mark == suite::kEditDeleted) {
            // A line added and deleted within this edit has no key and deletes nothing; a key of
            // another plan's line deletes nothing either.
            conn.Execute("delete from QV_MaterialAppVouchs where autoid = ? and id = ?",
                         {entry::IdParam(entry::GetAttrValue(row, "autoid")), *id});
        }
    }
    tx.Commit();
    return true;
}

}  // namespace

bool PlanVoucher::SaveEditedVoucher() {
    bool approvalTakenBack = false;
    try {
        if (!WriteEdited(approvalTakenBack)) return false;
    } catch (const suite::Error& e) {
        // Rolled back; the voucher stays in the control as it is being edited.
        entry::NotifyFailure(m_, "单据保存", e);
        return false;
    }
    ReloadVoucher();
    entry::Notify(m_.session, "单据修改完成!");
    if (approvalTakenBack)
        entry::Notify(m_.session, "单据[" + ctlVoucher1.headerText("ccode") + "]" + kApprovalTakenBackText);
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    hooks_.SetTB("over");
    return true;
}

// The options, the quota and the write: a failure of any (the server gone) keeps the edit.
bool PlanVoucher::WriteEdited(bool& approvalTakenBack) {
    const entry::OptionSnapshot options = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m_.session));
    // The quota holds the amounts that will be stored, so the approval fills them first.
    if (options.autoApprove) ApproveQuantities();
    if (options.costQuota && !RefuseLineWithoutDueDate()) return false;
    // Checked before the save, and again in it against what others saved since.
    const bool checkQuota = options.costQuota && !options.costControlAtVerify;
    QuotaCheckParams params;
    if (checkQuota) {
        std::string id = ctlVoucher1.headerText("id");
        if (!entry::Trim(id).empty()) {
            auto own = WholeNumber(id);
            if (!own) throw suite::Error(13, "类型不匹配: id='" + id + "'");
            params.leaveOutPlanId = static_cast<int32_t>(*own);
        }
        params.amountLabel = "本次填报金额:";
        if (!CheckPlanQuota(params)) return false;
    }
    const suite::Login& login = entry::LoginOf(m_.session);
    suite::Clock& clock = entry::ServicesOf(m_.session).Time();
    ctlVoucher1.SetHeaderText("cmodifyperson", login.cUserName());
    ctlVoucher1.SetHeaderText("dnmodifytime", clock.Now());
    ctlVoucher1.SetHeaderText("dmodifydate", clock.Today());
    ctlVoucher1.GetVoucherDom(m_domHead, m_domBody);
    return WriteEditedPlan(m_.session, entry::OpenSharedConnection(m_.session), m_domHead, m_domBody,
                           m_bApproving == -1 ? PlanChange::ApproveQuantities : PlanChange::Edit,
                           [&](Transaction& tx) {
                               if (!checkQuota) return true;
                               params.beforeRefusal = [&tx] { tx.Rollback(); };
                               return CheckPlanQuota(params);
                           },
                           // Approved again on the spot by option 7234, or being approved now.
                           m_bApproving != -1 && !options.autoApprove, approvalTakenBack);
}

}  // namespace plan
