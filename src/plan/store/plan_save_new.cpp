// Saving a new plan: header and lines in one transaction on the shared connection, with the next
// free keys, the code from the numbering service when codes are numbered automatically, and a
// test against duplicate codes that takes a new code and tries again. The quota check runs in the
// transaction, so that plans saved at the same time are held against the quota one by one; on a
// server account the transaction locks only those quotas.
#include "entry/notify.h"
#include "entry/numbering.h"
#include "entry/joined_inserts.h"
#include "entry/option_snapshot.h"
#include "entry/new_keys.h"
#include "entry/sql_builders.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_voucher.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

using entry::Transaction;
using entry::WholeNumber;

constexpr int kMaxAttempts = 10;
constexpr const char* kCodeIndex = "IX_QV_MaterialAppVouch_code";

// Lines a save writes: not deleted, and with an inventory code.
bool IsStoredLine(const pugi::xml_node& row) {
    return suite::HasAttribute(row, suite::kEditProp) && suite::HasAttribute(row, "cinvcode") &&
           suite::EditProp(row) != suite::kEditDeleted && !entry::GetAttrValue(row, "cinvcode").empty();
}

long long StoredLineCount(const pugi::xml_document& body) {
    long long count = 0;
    for (pugi::xml_node row : suite::SelectRows(body)) count += IsStoredLine(row) ? 1 : 0;
    return count;
}

QuotaCheckParams NewPlanQuotaCheck() {
    QuotaCheckParams params;
    params.forNewPlan = true;
    params.amountLabel = "本次填报金额:";
    return params;
}

}  // namespace

bool PlanVoucher::SaveNewVoucher() {
    bool saved = false;
    m_strSavedId.clear();
    try {
        const entry::OptionSnapshot options = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m_.session));
        // The quota holds the amounts that will be stored, so the approval fills them first.
        if (options.autoApprove) ApproveQuantities();
        if (options.costQuota && !RefuseLineWithoutDueDate()) return false;
        // Checked before a code is taken, and again in the save against what others saved since.
        const bool checkQuota = options.costQuota && !options.costControlAtVerify;
        if (checkQuota && !CheckPlanQuota(NewPlanQuotaCheck())) return false;
        ctlVoucher1.GetVoucherDom(m_domHead, m_domBody);
        saved = SaveNewAttempts(entry::OpenSharedConnection(m_.session), checkQuota);
    } catch (const suite::Error& e) {
        // The transaction rolled back; the voucher stays in the control as it is being added.
        entry::NotifyFailure(m_, "单据保存", e);
        m_strSavedId.clear();
        return false;
    }
    if (!saved) {
        m_strSavedId.clear();  // an attempt that rolled back stored nothing
        return false;
    }

    if (m_bApproving == -1) m_bApproving = 0;
    hooks_.RunCommand("lastpage");
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    hooks_.SetTB("over");
    entry::Notify(m_.session, "单据保存完成!");
    return true;
}

bool PlanVoucher::SaveNewAttempts(suite::Connection& conn, bool checkQuota) {
    for (int attempt = 1;; ++attempt) {
        // The code is taken (and committed by the service) before this connection holds the
        // write lock the service would wait for.
        if (ctlVoucher1.VoucherState() == suite::kVoucherAdding && m_.numbering.manualEdit == 0) {
            auto numbering = entry::ServicesOf(m_.session).NewNumbering();
            if (!entry::GetNewVoucherNO(m_, *numbering, m_domHead, kPlanCard, m_strErr, m_strNewCode, true)) {
                entry::Notify(m_.session, "单据保存失败: " + m_strErr);
                return false;
            }
            ctlVoucher1.SetHeaderText("ccode", m_strNewCode);
        }
        entry::NewKeys headerKeys(conn, "QV_MaterialAppVouch", "ID", 1);
        entry::NewKeys lineKeys(conn, "QV_MaterialAppVouchs", "autoID", StoredLineCount(m_domBody));
        Transaction tx(conn, suite::TransactionLocks::Keys);
        if (checkQuota) {
            QuotaCheckParams params = NewPlanQuotaCheck();
            params.beforeRefusal = [&tx] { tx.Rollback(); };
            if (!CheckPlanQuota(params)) return false;
        }
        entry::ReadTableFields(conn, {"QV_MaterialAppVouch", "QV_MaterialAppVouchs"});
        ctlVoucher1.SetHeaderText("dnmaketime", entry::ServicesOf(m_.session).Time().Now());
        ctlVoucher1.GetVoucherDom(m_domHead, m_domBody);

        const long long id = headerKeys.Next();
        m_strSavedId = std::to_string(id);

        std::string err;
        entry::SqlStatement header = entry::BuildInsertSql(m_.session, conn, suite::RowAt(m_domHead, 0), -1,
                                                           "QV_MaterialAppVouch", "id", "id", id, id, err);
        if (header.empty()) return false;
        std::vector<entry::SqlStatement> lines;
        for (pugi::xml_node row : suite::SelectRows(m_domBody)) {
            if (!IsStoredLine(row)) continue;
            const long long autoid = lineKeys.Next();
            lines.push_back(
                entry::BuildInsertSql(m_.session, conn, row, 0, "QV_MaterialAppVouchs", "ID", "autoID", id, autoid, err));
            if (lines.back().empty()) throw suite::Error(-1, err);
        }
        // The header, the removal of lines a failed save may have left under the new id, the
        // lines, and the count by which a database without the unique index finds a duplicate
        // code, in one go: a code taken meanwhile keeps none of them.
        std::vector<suite::Statement> writes = {{header.text, header.params},
                                                {"DELETE FROM QV_MaterialAppVouchs WHERE ID = ?", {id}}};
        for (suite::Statement& s : entry::JoinedInserts(lines)) writes.push_back(std::move(s));
        writes.push_back({"Select count(*) from QV_MaterialAppVouch where ccode = ?",
                          {entry::GetAttrValue(suite::RowAt(m_domHead, 0), "ccode")}});
        bool duplicate = false;
        try {
            const suite::Recordset count = conn.QueryAll(writes).back();
            duplicate = !count.IsEmpty() && count.Field(0).Int() > 1;
        } catch (const suite::DbError& e) {
            if (entry::Lower(e.IndexName()) != entry::Lower(kCodeIndex)) throw;
            duplicate = true;
        }
        if (!duplicate) {
            tx.Commit();
            return true;
        }

        tx.Rollback();
        if (m_.numbering.manualEdit != 0) {
            entry::Notify(m_.session, "单据号重复,请重新输入!");
            ctlVoucher1.SetHeaderText("ccode", "");
            return false;
        }
        // Each attempt takes a new code; the codes taken are not given back.
        if (attempt >= kMaxAttempts) {
            entry::Notify(m_.session, "单据号重复,请重新申请!");
            return false;
        }
    }
}

}  // namespace plan
