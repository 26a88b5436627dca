// Verifying, unverifying, closing and opening the plan shown. Each runs in one transaction that
// first tests the plan still carries the version read with it; on a server account each locks
// only the plan (and verifying the quotas it is held against).
#include "entry/notify.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "plan/store/department_rights.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_locks.h"
#include "plan/store/plan_voucher.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

using entry::Transaction;

// Undoing a change stores null, not an empty text. The SQL tests on the closer and verifier
// columns coalesce null to '', so both count as not filled.
suite::Param UserOrNull(bool set, const std::string& user) {
    if (set) return user;
    return suite::Null{};
}

}  // namespace

// Also refreshes m_domHead from the control. SetVerified and SetClosed take the version hxts from
// that document afterwards, so this call must come first. They end without a message when the id
// is blank.
std::string PlanVoucher::ShownPlanId() {
    m_domHead.reset(ctlVoucher1.HeaderDom());
    return entry::Trim(entry::GetRowValue(m_domHead, "id"));
}

bool PlanVoucher::VerifyVoucher() { return SetVerified(true); }
bool PlanVoucher::UnverifyVoucher() { return SetVerified(false); }
bool PlanVoucher::CloseVoucher() { return SetClosed(true); }
bool PlanVoucher::OpenVoucher() { return SetClosed(false); }

// What runs before the try block, such as opening the connection or reading the id, raises its
// error to the caller; from there on errors are told to the user and end in false.
bool PlanVoucher::SetVerified(bool verify) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string id = ShownPlanId();
    if (id.empty()) return false;
    const suite::Login& login = entry::LoginOf(m_.session);
    const std::string user = login.cUserName();
    // The date comes from the login, not from a clock. The same text is stored and shown, so table
    // and screen agree.
    const std::string date = suite::CanonicalDateText(login.curdate());
    try {
        const PlanRights rights = ReadPlanRights(m_.session);
        Transaction tx(conn, suite::TransactionLocks::Keys);
        const suite::Param key = entry::IdParam(id);
        // Locked before the version test, so that another change taking this plan's key cannot
        // slip in between the test and the write. An id that is no whole number locks nothing, and
        // matches no plan either.
        if (auto number = entry::WholeNumber(id)) conn.LockKeys({PlanLockKey(*number)});
        const std::string hxts = entry::GetAttrValue(suite::RowAt(m_domHead, 0), "hxts");
        // A plan deleted meanwhile fails here as well, which is why the message covers both cases.
        if (!entry::VersionMatches(conn, kPlanHeadTable, key, hxts)) {
            tx.Rollback();
            entry::Notify(m_.session, kPlanChangedText);
            return false;
        }
        if (!DepartmentPermits(m_.session, rights, conn, key, tx)) return false;
        // StatePermits rolls back and tells the user itself, so a bare return is enough.
        if (!StatePermits(m_.session, conn, key, verify ? PlanChange::Verify : PlanChange::Unverify, tx)) return false;
        if (verify) {
            // Must stay inside the transaction and before the write: the quotas it reads remain
            // locked until the commit. With 100 left, two plans of 60 verified at the same time
            // therefore cannot both pass on the same 100. Unlike StatePermits it only returns the
            // text, so the rollback and the message are done here.
            if (std::optional<std::string> excess =
                    QuotaRefusalAtVerify(m_.session, conn, entry::WholeNumber(id).value_or(0))) {
                tx.Rollback();
                entry::Notify(m_.session, *excess);
                return false;
            }
        }
        conn.Execute("update qv_MaterialAppVouch set chandler = ?, dveridate = ? where id = ?",
                     {UserOrNull(verify, user), UserOrNull(verify, date), key});
        tx.Commit();
    } catch (const suite::Error& e) {
        // The transaction object has already been destroyed when this handler runs, so nothing is
        // left open while the failure is told.
        entry::NotifyFailure(m_, verify ? "单据审核" : "单据弃审", e);
        return false;
    }
    // The control is touched only after the commit; a refused or failed change leaves the screen
    // as it was. The reload then fetches the stored plan, so the next change starts from its
    // current version.
    ctlVoucher1.SetHeaderText("chandler", verify ? user : "");
    ctlVoucher1.SetHeaderText("dveridate", verify ? date : "");
    ReloadVoucher();
    entry::Notify(m_.session, verify ? "单据审核完成!" : "单据弃审完成!");
    return true;
}

// Goes through the same lock, version, department and state steps as SetVerified, but without a
// quota check, and writes header and lines in one transaction.
bool PlanVoucher::SetClosed(bool close) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string id = ShownPlanId();
    if (id.empty()) return false;
    const std::string user = entry::LoginOf(m_.session).cUserName();
    try {
        const PlanRights rights = ReadPlanRights(m_.session);
        Transaction tx(conn, suite::TransactionLocks::Keys);
        const suite::Param key = entry::IdParam(id);
        if (auto number = entry::WholeNumber(id)) conn.LockKeys({PlanLockKey(*number)});
        if (!entry::VersionMatches(conn, kPlanHeadTable, key, entry::GetAttrValue(suite::RowAt(m_domHead, 0), "hxts"))) {
            tx.Rollback();
            entry::Notify(m_.session, kPlanChangedText);
            return false;
        }
        if (!DepartmentPermits(m_.session, rights, conn, key, tx)) return false;
        if (!StatePermits(m_.session, conn, key, close ? PlanChange::Close : PlanChange::Open, tx)) return false;
        // Every line follows the plan, also lines closed or opened one by one before.
        conn.Execute("update qv_MaterialAppVouch set ccloser = ? where id = ?", {UserOrNull(close, user), key});
        // There is no condition on the old value, so the name of whoever closed a line earlier is
        // replaced by the present user. Opening clears the lines too: one that was closed singly
        // before the plan was closed does not stay closed.
        conn.Execute("update qv_MaterialAppVouchs set cbcloser = ? where id = ?", {UserOrNull(close, user), key});
        tx.Commit();
    } catch (const suite::Error& e) {
        entry::NotifyFailure(m_, close ? "单据关闭" : "单据打开", e);
        return false;
    }
    ctlVoucher1.SetHeaderText("ccloser", close ? user : "");
    ReloadVoucher();
    entry::Notify(m_.session, close ? "单据关闭完成!" : "单据打开完成!");
    hooks_.CheckSC();
    return true;
}

bool PlanVoucher::CloseCurrentLine() { return SetLineClosed(true); }
bool PlanVoucher::OpenCurrentLine() { return SetLineClosed(false); }

// One line, and the plan with it: closing the last open line closes the plan, opening any line
// opens it. Line and header change together or not at all. The stored rows decide, not the rows
// on screen: only a line of a verified plan that is still open (closing) or closed (opening)
// changes, so a plan another station changed meanwhile is not touched.
bool PlanVoucher::SetLineClosed(bool close) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const int line = ctlVoucher1.row();
    // With no current row the text is empty and matches no line, so the method runs through and
    // ends in the "not changed" message.
    const suite::Param autoid = entry::IdParam(line >= 1 ? ctlVoucher1.bodyText(line, "autoid") : "");
    const std::string user = entry::LoginOf(m_.session).cUserName();
    // Finds the plan through the line, so the header updated below is the stored owner of that
    // line, whatever plan the screen shows.
    const std::string planOfLine = "(select id from qv_MaterialAppVouchs where autoid = ?)";
    long long changed = 0;
    try {
        const PlanRights rights = ReadPlanRights(m_.session);
        Transaction tx(conn, suite::TransactionLocks::Keys);
        // The lock key needs the plan's id, hence this look-up before the lock. When the line is
        // gone the checks are skipped and the update below matches nothing.
        auto plan = conn.Scalar("select id from qv_MaterialAppVouchs where autoid = ?", {autoid});
        if (plan) conn.LockKeys({PlanLockKey(plan->Int())});
        if (plan && !DepartmentPermits(m_.session, rights, conn, plan->Int(), tx)) return false;
        if (plan && !StatePermits(m_.session, conn, plan->Int(), close ? PlanChange::CloseLine : PlanChange::OpenLine, tx))
            return false;
        // No version is compared here; the where clause does that work, and the row count tells
        // whether the line was still in the expected state. Null, empty and blank closers all
        // count as open.
        changed = conn.Execute(
            "update qv_MaterialAppVouchs set cbcloser = ? where autoid = ?"
            " and length(trim(coalesce(cbcloser, ''))) " + std::string(close ? "= 0" : "> 0") +
                " and id in (select id from qv_MaterialAppVouch where length(trim(coalesce(chandler, ''))) > 0)",
            {UserOrNull(close, user), autoid});
        if (changed > 0 && close) {
            // Counts after the update in the same transaction, so the line just closed is no
            // longer open. Of three lines with two closed earlier the count is 0 and the plan
            // closes; with one closed earlier it is 1 and the header stays as it is.
            auto open = conn.Scalar(
                "select count(*) from qv_MaterialAppVouchs"
                " where length(trim(coalesce(cbcloser, ''))) = 0 and id = " + planOfLine,
                {autoid});
            if (open && open->Int() == 0)
                conn.Execute("update qv_MaterialAppVouch set ccloser = ? where id = " + planOfLine, {user, autoid});
        } else if (changed > 0) {
            // Only the header is cleared: opening one line of a closed plan of three leaves the
            // other two closed.
            conn.Execute("update qv_MaterialAppVouch set ccloser = null where id = " + planOfLine, {autoid});
        }
        tx.Commit();
    } catch (const suite::Error& e) {
        entry::NotifyFailure(m_, close ? "行关闭" : "行打开", e);
        return false;
    }
    // Runs before the test for zero, because a line that did not change often means the screen was
    // out of date.
    hooks_.RunCommand("refresh");
    if (changed == 0) {
        entry::Notify(m_.session, close ? "该行已关闭或单据未审核, 未作修改!" : "该行未关闭或单据未审核, 未作修改!");
        return false;
    }
    entry::Notify(m_.session, close ? "行关闭完成!" : "行打开完成!");
    return true;
}

}  // namespace plan
