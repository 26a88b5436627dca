#include "balance/balance_summary.h"

#include "balance/balance_list.h"
#include "balance/balance_support.h"
#include "balance/summary_paths.h"
#include "balance/summary_statements.h"
#include "balance/work_tables_lock_key.h"
#include "suite/services/services.h"

namespace balance {

std::string BalanceSummary::PermittedDepartments() {
    if (!rights_) {
        m_.session.Require({entry::SessionMember::Services, entry::SessionMember::Login});
        rights_ = m_.session.services->NewDataRights();
        std::string err;
        rights_->InitDataRights(m_.session.login->HxDbName(), m_.session.login->cUserId(), 0, 0, err);
    }
    return rights_->GetRightCodes("Department", "", "W");
}

void BalanceSummary::Summarise(const entry::OptionSnapshot& options, const std::string& where) {
    options_ = options;
    m_.session.Require({entry::SessionMember::Login});
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const SummaryRun run{conn, options, m_.session.login->cUserId(), conn.InTransaction(), m_.warehousePick.where};
    const std::string today = TodayText(m_.session);
    // The rights are read before the transaction opens: their service's connection then borrows
    // the station's server session instead of logging in a session of its own.
    const std::string departments = options.departmentRights ? PermittedDepartments() : std::string();
    const std::string lines = LinesCondition(where, options.byWarehouse ? run.whWhere : std::string(), departments);
    const std::unique_ptr<SummaryPath> path = NewSummaryPath(run);
    conn.BeginTrans(suite::TransactionLocks::Keys);
    try {
        conn.LockKeys({WorkTablesLockKey(run.user)});
        path->Prepare();
        db::OpenSupply openSupply(conn, !run.callerTransaction);
        const std::unique_ptr<ItemFigures> figures = path->StartFigures();
        path->KeepLines(SelectedLines(lines), today);
        path->Tables().DeleteUserRows(conn, "qv_matter", run.user);
        // The open supply is summed per item straight from the requisition lines below; nothing
        // reads per-requisition rows, so the user's old ones go rather than stand stale.
        path->Tables().DeleteUserRows(conn, "qv_Tempin", run.user);
        figures->Write(run.user, kBalanceItems, openSupply);
        path->WriteRows(*figures, openSupply);
        // The written pages reach the account's file beside the list's reading, not in the commit.
        copying_ = conn.CommitTransCopyingAside();
    } catch (...) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
}

void BalanceSummary::ShowList(suite::ListControl& list) {
    m_.session.Require({entry::SessionMember::Login});
    ShowBalanceList(entry::OpenSharedConnection(m_.session), m_.session.login->cUserId(), list);
}

}  // namespace balance
