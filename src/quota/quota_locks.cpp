/*
 * Gathers the lock keys of stored quotas and takes the locks for a transaction. A caller gets the
 * keys of the affected lines from StoredQuotaKeys and hands them to LockQuotaKeys, which adds the
 * table keys for a save.
 */
#include "quota/quota_locks.h"

#include "entry/quota_lock_key.h"
#include "suite/db/table_lock_key.h"

namespace quota {

std::vector<std::string> StoredQuotaKeys(suite::Connection& conn, const std::vector<long long>& ids) {
    std::vector<std::string> keys;
    if (!conn.Parts().IsServer() || ids.empty()) return keys;
    std::string marks;
    suite::Params params;
    for (long long id : ids) {
        // One mark per id, with the values bound in the same order: ids 7 and 9 give "?,?".
        marks += marks.empty() ? "?" : ",?";
        params.emplace_back(id);
    }
    suite::Recordset rs = conn.Query(
        "select s.cdepcode, s.cfxcode, h.cyear, h.cmonth from QV_Informations s join QV_Information h on h.id = s.id"
        " where h.id in (" + marks + ")",
        params);
    for (; !rs.Eof(); rs.MoveNext())
        keys.push_back(entry::QuotaLockKey(rs.Field(0).Text(), rs.Field(1).Text(), rs.Field(2).Text(), rs.Field(3).Text()));
    return keys;
}

void LockQuotaKeys(suite::Connection& conn, std::vector<std::string> quotaKeys, bool saving) {
    conn.LockKeys(std::move(quotaKeys));
    // Table keys come after the quota keys for every save, so two saves do not take the two groups
    // in opposite order.
    if (saving) conn.LockKeys({suite::TableLockKey("QV_Information"), DepartmentSignLockKey()});
}

std::string DepartmentSignLockKey() { return suite::TableLockKey("qv_depsign"); }

}  // namespace quota
