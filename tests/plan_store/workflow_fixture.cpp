/*
 * Connects a plan test to the approval workflow from two sides: the window's session gets local
 * workflow services under the login user, and an engine driver works under an approver of its own.
 * Both use the same account and log, so tests can read the outcome from the plan's flow columns,
 * the workflow tables and the logged service calls. ReleaseFlow must run before a submission that
 * is to create a flow.
 */
#include "plan_store/workflow_fixture.h"

#include "suite/services/long_transaction.h"

namespace plantest {

WorkflowTest::WorkflowTest() {
    suite::SessionConfig config;
    config.accountId = login->accId;
    config.year = login->year;
    config.userId = login->userId;
    config.userName = login->userName;
    config.businessDate = login->date;
    log.AddSecret(account.ConnectionText());
    workflow = std::make_shared<suite::LocalWorkflowServices>(config, log);
    state().session.workflow = workflow;

    engineSession = config;
    // These changes go to the copy only, so the window's services keep the login user and date.
    engineSession.connectionText = account.ConnectionText();
    engineSession.userId = "approver";
    engineSession.userName = "审批人";
    engineSession.businessDate = "2026-12-16";
    engine = std::make_unique<suite::WorkflowEngineDriver>(
        engineSession, log, [this] { return std::make_unique<plan::clsWorkFlowSrv>(state().session); });
}

void WorkflowTest::StoreSubmittablePlan(const std::string& assignments) {
    StorePlan(1, "0001", "01", {{1, Line{"01001", "5"}}});
    if (!assignments.empty()) SetColumns(1, assignments);
}

void WorkflowTest::SetColumns(long long id, const std::string& assignments) {
    Db().Execute("update qv_MaterialAppVouch set " + assignments + " where id = ?", {id});
}

void WorkflowTest::ReleaseFlow() {
    Db().Execute(
        "insert into q9workflow.Table_WorkFlowRelease(cbizobjectid, cacc_id, cyear, status, PDID, bModifyBizData)"
        " values('7201', '001', '2026', 0, 'PD7201', 0)");
    // The approver is the person P01, and the next row ties that person to the user demo. Without
    // that link the task could not be found for the window's user.
    Db().Execute("insert into q9workflow.WF_FlowApprover(PDID, cpsn_num) values('PD7201', 'P01')");
    Db().Execute("insert into UserHRPersonContro(cuser_id, cpsn_num) values('demo', 'P01')");
}

testsupport::FlowColumns WorkflowTest::WorkflowState(long long id) { return testsupport::ReadFlowColumns(Db(), id); }

std::string WorkflowTest::Stamp(long long id) {
    return Value("select CAST(hxts AS VARCHAR(20)) from qv_MaterialAppVouch where id = ?", {id});
}

// Flows come first, then tasks; no rows give an empty string. Neither query sorts, so compare the
// whole text only while each table holds at most one row.
std::string WorkflowTest::FlowRows() {
    std::string out;
    suite::Recordset flows = Db().Query("select PDID, VoucherCode, voucherid from q9workflow.WF_ActiveFlow");
    for (; !flows.Eof(); flows.MoveNext())
        out += "flow " + flows.Text("PDID") + " " + flows.Text("VoucherCode") + " " + flows.Text("voucherid") + ";";
    suite::Recordset tasks = Db().Query("select cuserid, cvoucherid, ctk_state from q9workflow.table_task");
    for (; !tasks.Eof(); tasks.MoveNext())
        out += "task " + tasks.Text("cuserid") + " " + tasks.Text("cvoucherid") + " " + tasks.Text("ctk_state") + ";";
    return out;
}

bool WorkflowTest::InEngineTransaction(const std::function<bool()>& call) {
    suite::LocalLongTransaction lt(log);
    lt.Start(account.ConnectionText());
    lt.BeginTransaction();
    bool result = call();
    // The result of `call` decides between commit and rollback, and Finish follows either one
    // before the result is passed on.
    if (result) lt.Commit();
    else lt.Rollback();
    lt.Finish();
    return result;
}

}  // namespace plantest
