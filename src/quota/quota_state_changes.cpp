// Deleting, verifying and unverifying the quota voucher shown. Each runs in one transaction that
// first tests the voucher still carries the version it was shown with, and that none of its stored
// lines lies outside the user's departments: these change the whole voucher, other departments'
// lines with it.
#include <exception>

#include "entry/notify.h"
#include "entry/record_checks.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "quota/quota_locks.h"
#include "quota/quota_voucher.h"
#include "suite/console/interaction.h"
#include "suite/db/xml_document.h"

namespace quota {
namespace {

using entry::Transaction;
using entry::WholeNumber;

std::string ShownVersion(const pugi::xml_document& head) {
    return entry::GetAttrValue(suite::RowAt(head, 0), "hxts");
}

}  // namespace

bool QuotaVoucher::DeleteVoucher() {
    m_domHead.reset(ctlVoucher1.HeaderDom());
    const std::string shown = ShownId();
    if (shown.empty()) return false;
    if (!entry::AskYesNo(m_.session, "确认要删除此单据吗?")) return false;
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        const std::optional<long long> id = WholeNumber(shown);
        if (!id) return false;
        // Before the transaction: the rights service reads on a connection of its own.
        const DepartmentGrant grant = QuotaDepartmentGrant(m_.session);
        Transaction tx(conn, suite::TransactionLocks::Keys);
        LockQuotaKeys(conn, StoredQuotaKeys(conn, {*id}));
        // A voucher somebody changed since it was shown (verified it, say) is not deleted unseen;
        // one that is gone already deletes nothing.
        auto stored = conn.Scalar("select count(*) from QV_Information where id = ?", {*id});
        if (stored && stored->Int() > 0 &&
            !entry::IsRowUnchanged(m_.session, *id, ShownVersion(m_domHead), "QV_Information", "id", "hxts")) {
            tx.Rollback();
            entry::Notify(m_.session, kQuotaChangedText);
            return false;
        }
        if (!QuotaWithinGrant(conn, grant, *id)) {
            tx.Rollback();
            entry::Notify(m_.session, kQuotaDepartmentRefused);
            return false;
        }
        conn.Execute("DELETE FROM QV_Informations WHERE ID = ?", {*id});
        conn.Execute("DELETE FROM QV_Information WHERE ID = ?", {*id});
        tx.Commit();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        entry::NotifyFailure(m_, "单据删除", e);
        return false;
    }
    ReloadVoucher();
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    return true;
}

bool QuotaVoucher::VerifyVoucher() { return SetVerified(true); }
bool QuotaVoucher::UnverifyVoucher() { return SetVerified(false); }

bool QuotaVoucher::SetVerified(bool verify) {
    m_domHead.reset(ctlVoucher1.HeaderDom());
    const std::string shown = ShownId();
    if (shown.empty()) return false;
    std::string user, date;
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        if (!m_.session.login) return false;
        user = m_.session.login->cUserName();
        date = suite::CanonicalDateText(m_.session.login->curdate());
        const std::optional<long long> id = WholeNumber(shown);
        // Before the transaction: the rights service reads on a connection of its own.
        const DepartmentGrant grant = QuotaDepartmentGrant(m_.session);
        Transaction tx(conn, suite::TransactionLocks::Keys);
        if (id) LockQuotaKeys(conn, StoredQuotaKeys(conn, {*id}));
        const std::string version = entry::Trim(ShownVersion(m_domHead));
        if (!id || !entry::IsRowUnchanged(m_.session, *id, version, "QV_Information", "id", "hxts")) {
            tx.Rollback();
            entry::Notify(m_.session, kQuotaChangedText);
            return false;
        }
        if (!QuotaWithinGrant(conn, grant, *id)) {
            tx.Rollback();
            entry::Notify(m_.session, kQuotaDepartmentRefused);
            return false;
        }
        // The version goes into the update as well, so that nothing can slip in between.
        long long changed = 0;
        if (verify)
            changed = conn.Execute(
                "update QV_Information set verify = ?, verifydate = ? where id = ? and CAST(hxts AS VARCHAR(20)) = ?",
                {user, date, *id, version});
        else
            changed = conn.Execute(
                "update QV_Information set verify = null, verifydate = null"
                " where id = ? and CAST(hxts AS VARCHAR(20)) = ?",
                {*id, version});
        if (changed == 0) {
            tx.Rollback();
            entry::Notify(m_.session, kQuotaChangedText);
            return false;
        }
        tx.Commit();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        entry::NotifyFailure(m_, verify ? "单据审核" : "单据弃审", e);
        return false;
    }
    try {
        ctlVoucher1.SetHeaderText("verify", verify ? user : "");
        ctlVoucher1.SetHeaderText("verifydate", verify ? date : "");
    } catch (const std::exception&) {
        // stored already; the reload below shows the stamps as stored
    }
    ReloadVoucher();
    entry::Notify(m_.session, verify ? "单据审核完成!" : "单据弃审完成!");
    return true;
}

}  // namespace quota
