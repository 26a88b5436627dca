// Saving a new quota voucher: header and lines in one transaction on the shared connection, with
// the next free keys and the code from the numbering service when codes are numbered
// automatically. A code that is taken already, found by the test before the insert or by the
// unique index at it, gives way to the next automatic code or refuses a typed one.
#include <exception>

#include "entry/notify.h"
#include "entry/numbering.h"
#include "entry/rules_support.h"
#include "entry/sql_builders.h"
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

// The numbering service keeps handing out codes; one that keeps colliding is given up on.
constexpr int kMaxCodeAttempts = 100;

enum Attempt { kFailed = 0, kStored = 1, kCodeTaken = -1, kKeyTaken = -2 };

long long NextKey(suite::Connection& conn, const std::string& table, const std::string& field) {
    return WholeNumber(entry::GetTheLastID(conn, table, field, "0")).value_or(0) + 1;
}

// Lines a new voucher keeps: not deleted, with an indicator and an amount other than 0.
bool IsStoredLine(const pugi::xml_node& row) {
    if (suite::EditProp(row) == suite::kEditDeleted) return false;
    if (entry::GetAttrValue(row, "cfxcode").empty()) return false;
    try {
        return !entry::rules::CellNumber(entry::GetAttrValue(row, "imoney")).IsZero();
    } catch (const std::exception&) {
        return true;  // an amount too large to read is no amount of 0: the builder decides
    }
}

}  // namespace

bool QuotaVoucher::SaveNewVoucher() {
    suite::Connection* conn = nullptr;
    try {
        pugi::xml_document head, body;
        ctlVoucher1.GetVoucherDom(head, body);
        // A voucher of zero amounts only would be stored as a header that states no quota.
        bool anyLine = false;
        for (pugi::xml_node row : suite::SelectRows(body)) anyLine = anyLine || IsStoredLine(row);
        if (!anyLine) {
            entry::Notify(m_.session, "没有表体数据!");
            return false;
        }
        conn = &entry::OpenSharedConnection(m_.session);
        // The switches of the quota card, not those another voucher window read last.
        std::string preview;
        entry::GetNewVoucherNO(m_, head, kQuotaCard, m_strMsg, preview, false);
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        entry::NotifyFailure(m_, "单据保存", e);
        return false;
    }
    for (int attempt = 1;; ++attempt) {
        const int outcome = SaveNewAttempt(*conn);
        if (outcome == kStored) break;
        if (outcome == kFailed) return false;
        if (outcome == kKeyTaken) {
            // Another station stored under the id or line key this attempt read: read them again.
            if (attempt >= kMaxCodeAttempts) {
                entry::Notify(m_.session, "单据保存失败: 其他站点同时在保存, 请重试!");
                return false;
            }
            continue;
        }
        if (m_.numbering.manualEdit != 0) {
            entry::Notify(m_.session, "单据号重复,请重新输入!");
            ctlVoucher1.SetHeaderText("ccode", "");
            return false;
        }
        if (attempt >= kMaxCodeAttempts) {
            entry::Notify(m_.session, "单据号重复,请重新申请!");
            return false;
        }
    }
    if (ctlVoucher1.VoucherState() == suite::kVoucherAdding) hooks_.RunCommand("lastpage");
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    hooks_.SetTB("over");
    entry::Notify(m_.session, "单据保存完成!");
    return true;
}

int QuotaVoucher::SaveNewAttempt(suite::Connection& conn) {
    try {
        pugi::xml_document head, body;
        ctlVoucher1.GetVoucherDom(head, body);
        // Taken before the write lock, which the numbering service's own commit would wait for.
        if (ctlVoucher1.VoucherState() == suite::kVoucherAdding && m_.numbering.manualEdit == 0) {
            if (!entry::GetNewVoucherNO(m_, head, kQuotaCard, m_strMsg, m_strVoucherNo, true)) {
                entry::Notify(m_.session, "单据保存失败: " + m_strMsg);
                return kFailed;
            }
            ctlVoucher1.SetHeaderText("ccode", m_strVoucherNo);
        }
        Transaction tx(conn, suite::TransactionLocks::Keys);
        LockQuotaKeys(conn, {}, true);
        const std::string code = entry::Trim(ctlVoucher1.headerText("ccode"));
        // The header table, not the list view: a voucher without lines is not in the list.
        auto taken = conn.Scalar("select count(*) from QV_Information where ccode = ?", {code});
        if (taken && taken->Int() > 0) return kCodeTaken;

        ctlVoucher1.GetVoucherDom(head, body);
        const long long id = WholeNumber(entry::GetTheLastID(conn, "QV_Information", "ID", "0")).value_or(0) + 1;

        std::string err;
        entry::SqlStatement header =
            entry::BuildInsertSql(m_.session, conn, suite::RowAt(head, 0), -1, "QV_Information", "id", "id", id, id, err);
        if (header.empty()) return kFailed;  // the builder said why
        header.ExecuteOn(conn);
        // Lines a failed save may have left under the new id.
        conn.Execute("DELETE FROM QV_Informations WHERE ID = ?", {id});
        for (pugi::xml_node row : suite::SelectRows(body)) {
            if (!IsStoredLine(row)) continue;
            const long long autoid = NextKey(conn, "QV_Informations", "autoID");
            entry::SqlStatement line =
                entry::BuildInsertSql(m_.session, conn, row, 0, "QV_Informations", "ID", "autoID", id, autoid, err);
            if (line.empty()) return kFailed;  // the builder said why; nothing is committed
            line.ExecuteOn(conn);
        }
        tx.Commit();
        return kStored;
    } catch (const suite::DbError& e) {
        if (!e.IsUniqueViolation()) {
            entry::NotifyFailure(m_, "单据保存", e);
            return kFailed;
        }
        // Another station stored the code, or took the key, between this attempt's reads and
        // its inserts; the transaction rolled back.
        return entry::Lower(e.IndexName()) == entry::Lower(kQuotaCodeIndex) ? kCodeTaken : kKeyTaken;
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        entry::NotifyFailure(m_, "单据保存", e);
        return kFailed;
    }
}

}  // namespace quota
