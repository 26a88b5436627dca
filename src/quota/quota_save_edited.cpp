// Saving the changes made to a stored quota voucher: in one transaction the header and every
// changed line are written only while they still carry the versions read with them; lines are
// added and deleted by their marks. A row changed or deleted by someone else refuses the whole
// save and nothing of it is kept; so does a line, or the header, of a department the user may not
// write.
#include <exception>
#include <vector>

#include "entry/notify.h"
#include "entry/quota_lock_key.h"
#include "entry/record_checks.h"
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

using entry::IdParam;
using entry::Transaction;
using entry::WholeNumber;

enum class Outcome { Saved, Changed, Refused, HeaderRefused, Failed };

constexpr const char* kLineOutsideDepartments = "没有该部门的数据权限,不能修改该部门的定额!";
constexpr const char* kHeaderOfOtherDepartments = "单据含有其他部门的定额,没有该部门的数据权限,不能修改表头!";

// The stored header but for its version: what an edit of the header changes.
std::vector<std::string> StoredHeader(suite::Connection& conn, long long id) {
    suite::Recordset rs = conn.Query("select * from QV_Information where id = ?", {id});
    std::vector<std::string> values;
    for (int i = 0; !rs.Eof() && i < rs.FieldCount(); ++i)
        if (entry::Upper(rs.Fields()[static_cast<size_t>(i)].name) != "HXTS") values.push_back(rs.Field(i).Text());
    return values;
}

// A line may be changed or deleted only while it is stored under one of the user's departments,
// and changed or added only into one of them.
bool LinePermitted(suite::Connection& conn, const DepartmentGrant& grant, const pugi::xml_node& row,
                   const std::string& mark) {
    if (!grant.limited) return true;
    if (mark != suite::kEditAdded) {
        auto stored = conn.Scalar("select cdepcode from QV_Informations where autoid = ?",
                                  {IdParam(entry::GetAttrValue(row, "autoid"))});
        if (stored && !grant.Permits(stored->Text())) return false;
    }
    return mark == suite::kEditDeleted || grant.Permits(entry::GetAttrValue(row, "cdepcode"));
}

// Added and modified lines are written only with both department and indicator.
bool HasDepartmentAndIndicator(const pugi::xml_node& row) {
    return !entry::GetAttrValue(row, "cfxcode").empty() && !entry::GetAttrValue(row, "cdepcode").empty();
}

// The quotas the voucher holds as stored and as edited.
std::vector<std::string> EditedQuotaKeys(suite::Connection& conn, long long id, const pugi::xml_node& headRow,
                                         const pugi::xml_document& body) {
    std::vector<std::string> keys = StoredQuotaKeys(conn, {id});
    if (!conn.Parts().IsServer()) return keys;
    const std::string year = entry::GetAttrValue(headRow, "cyear"), month = entry::GetAttrValue(headRow, "cmonth");
    for (pugi::xml_node row : suite::SelectRows(body))
        if (HasDepartmentAndIndicator(row))
            keys.push_back(entry::QuotaLockKey(entry::GetAttrValue(row, "cdepcode"), entry::GetAttrValue(row, "cfxcode"),
                                               year, month));
    return keys;
}

Outcome WriteEdited(entry::Session& session, suite::Connection& conn, const pugi::xml_document& head,
                    const pugi::xml_document& body, const DepartmentGrant& grant) {
    Transaction tx(conn, suite::TransactionLocks::Keys);
    pugi::xml_node headRow = suite::RowAt(head, 0);
    const std::optional<long long> id = WholeNumber(entry::GetAttrValue(headRow, "id"));
    if (id) LockQuotaKeys(conn, EditedQuotaKeys(conn, *id, headRow, body), true);
    if (!id || !entry::IsRowUnchanged(session, *id, entry::GetAttrValue(headRow, "hxts"), "QV_Information", "id", "hxts"))
        return Outcome::Changed;

    // The header of a voucher that also holds lines of departments the user may not write is
    // theirs as well: it is kept as it stands.
    const bool shared = !QuotaWithinGrant(conn, grant, *id);
    const std::vector<std::string> before = shared ? StoredHeader(conn, *id) : std::vector<std::string>{};
    std::string err;
    entry::SqlStatement update = entry::BuildUpdateSql(conn, headRow, -1, "QV_Information", "id", "id", err);
    // A header or line the builder cannot write refuses the whole save, with the reason.
    if (update.empty()) throw suite::Error(-1, err);
    if (update.ExecuteOn(conn) == 0) return Outcome::Changed;
    if (shared && StoredHeader(conn, *id) != before) return Outcome::HeaderRefused;

    for (pugi::xml_node row : suite::SelectRows(body)) {
        const std::string mark = suite::EditProp(row);
        const bool written = mark == suite::kEditDeleted ||
                             ((mark == suite::kEditModified || mark == suite::kEditAdded) && HasDepartmentAndIndicator(row));
        if (written && !LinePermitted(conn, grant, row, mark)) return Outcome::Refused;
        if (mark == suite::kEditModified && HasDepartmentAndIndicator(row)) {
            update = entry::BuildUpdateSql(conn, row, 0, "QV_Informations", "id", "autoid", err);
            if (update.empty()) throw suite::Error(-1, err);
            if (update.ExecuteOn(conn) == 0) return Outcome::Changed;
        } else if (mark == suite::kEditAdded && HasDepartmentAndIndicator(row)) {
            const long long autoid =
                WholeNumber(entry::GetTheLastID(conn, "QV_Informations", "autoID", "0")).value_or(0) + 1;
            entry::SqlStatement insert =
                entry::BuildInsertSql(session, conn, row, 0, "QV_Informations", "ID", "autoID", *id, autoid, err);
            if (insert.empty()) throw suite::Error(-1, err);
            insert.ExecuteOn(conn);
        } else if (mark == suite::kEditDeleted) {
            // A line added and deleted within this edit has no key; a key of another voucher's
            // line deletes nothing.
            conn.Execute("delete from QV_Informations where autoid = ? and id = ?",
                         {IdParam(entry::GetAttrValue(row, "autoid")), *id});
        }
    }
    tx.Commit();
    return Outcome::Saved;
}

}  // namespace

bool QuotaVoucher::SaveEditedVoucher() {
    Outcome outcome = Outcome::Failed;
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        ctlVoucher1.GetVoucherDom(m_domHead, m_domBody);
        ctlVoucher1.SetVoucherState(suite::kVoucherEditing);
        outcome = WriteEdited(m_.session, conn, m_domHead, m_domBody, QuotaDepartmentGrant(m_.session));
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        // Rolled back; the voucher stays in the control as it is being edited.
        entry::NotifyFailure(m_, "单据保存", e);
        return false;
    }
    if (outcome == Outcome::Changed) entry::Notify(m_.session, kQuotaChangedText);
    if (outcome == Outcome::Refused) entry::Notify(m_.session, kLineOutsideDepartments);
    if (outcome == Outcome::HeaderRefused) entry::Notify(m_.session, kHeaderOfOtherDepartments);
    if (outcome != Outcome::Saved) return false;
    ReloadVoucher();
    entry::Notify(m_.session, "单据修改完成!");
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    hooks_.SetTB("over");
    return true;
}

}  // namespace quota
