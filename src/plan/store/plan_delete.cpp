// Deleting the plan shown, with its lines and the workflow tasks still held for it, in one
// transaction that on a server account locks only the plan.
#include "entry/notify.h"
#include "entry/store_support.h"
#include "plan/store/department_rights.h"
#include "plan/store/plan_locks.h"
#include "entry/workflow_checks.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_voucher.h"
#include "suite/db/xml_document.h"
#include "suite/services/flow_year.h"

namespace plan {

bool PlanVoucher::DeleteVoucher() {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string id = ShownPlanId();
    if (id.empty()) return false;
    if (!entry::AskYesNo(m_.session, "确认要删除此单据吗?")) return false;
    const suite::Login& login = entry::LoginOf(m_.session);
    try {
        const PlanRights rights = ReadPlanRights(m_.session);
        entry::Transaction tx(conn, suite::TransactionLocks::Keys);
        const std::optional<long long> number = entry::WholeNumber(id);
        if (number) conn.LockKeys({PlanLockKey(*number)});
        const suite::Param key = entry::IdParam(id);
        // A plan somebody changed since it was shown (verified it, say) is not deleted unseen; one
        // that is gone already deletes nothing.
        auto stored = conn.Scalar("select count(*) from qv_MaterialAppVouch where id = ?", {key});
        if (stored && stored->Int() > 0 &&
            !entry::VersionMatches(conn, kPlanHeadTable, key, entry::GetAttrValue(suite::RowAt(m_domHead, 0), "hxts"))) {
            tx.Rollback();
            entry::Notify(m_.session, kPlanChangedText);
            return false;
        }
        if (!DepartmentPermits(m_.session, rights, conn, key, tx)) return false;
        if (stored && stored->Int() > 0 && !StatePermits(m_.session, conn, key, PlanChange::Delete, tx)) return false;
        conn.Execute("DELETE FROM qv_MaterialAppVouchs WHERE id = ?", {key});
        conn.Execute("DELETE FROM qv_MaterialAppVouch WHERE id = ?", {key});
        if (entry::IsPlanWorkflowOn(m_.session)) {
            suite::Param voucherId = suite::Null{};
            if (number) voucherId = std::to_string(*number);
            conn.Execute(
                "delete from q9workflow.table_task where caccountid = ? and cvoucherid = ?"
                " and trim(cvouchertype) = '7201' and taskyear = " + std::string(suite::kFlowYearOfVoucher),
                {login.cAcc_Id(), voucherId, login.cAcc_Id(), voucherId, std::string("7201"), login.cIYear()});
        }
        tx.Commit();
    } catch (const suite::Error& e) {
        entry::NotifyFailure(m_, "单据删除", e);
        return false;
    }
    ReloadVoucher();
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    return true;
}

}  // namespace plan
