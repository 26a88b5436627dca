/*
 * Carries out the console's workflow commands: it releases a card's flow, lists open tasks and
 * passes an approver's action to the workflow engine. Each public function opens its own
 * connection, makes its checks on it and only then acts. A user who may not act, or a flow or plan
 * not ready for the action, gets a notice through Refuse, while an unknown flow, plan or action
 * throws suite::Error.
 */
#include "app/approver.h"

#include "plan/store/cls_workflow_srv.h"
#include "plan/store/department_rights.h"
#include "suite/base/error.h"
#include "suite/services/flow_year.h"
#include "suite/services/function_rights.h"
#include "suite/services/workflow_engine.h"
#include "suite/services/workflow_texts.h"

namespace app {
namespace {

std::unique_ptr<suite::Connection> Open(Station& station) {
    return suite::OpenConnection(station.Config().connectionText);
}

// Whether the user's person has a task for the plan: still open (to agree, disagree or reject) or
// done (to undo).
bool HoldsTask(suite::Connection& conn, const suite::SessionConfig& c, const std::string& planId, bool done) {
    // The year condition is appended as SQL text with placeholders of its own. Parameters are
    // bound by position, so its four values (account, plan, type, year) must follow the four of
    // the main query, in this order. `done` selects ctk_state 1, otherwise 0.
    auto count = conn.Scalar(
        "select count(*) from q9workflow.table_task t join UserHRPersonContro u on u.cpsn_num = t.cuserid"
        " where u.cuser_id = ? and t.caccountid = ? and trim(t.cvoucherid) = ?"
        " and trim(t.cVoucherType) = '7201' and t.ctk_state = ? and t.taskyear = " +
            std::string(suite::kFlowYearOfVoucher),
        {c.userId, c.accountId, planId, static_cast<long long>(done ? 1 : 0), c.accountId, planId,
         std::string("7201"), c.year});
    return count && count->Int() > 0;
}

bool FlowDefined(suite::Connection& conn, const suite::SessionConfig& c, const std::string& card) {
    auto flows = conn.Scalar(
        "select count(*) from q9workflow.Table_WorkFlowRelease where cbizobjectid = ? and cacc_id = ? and cyear = ?",
        {card, c.accountId, c.year});
    return flows && flows->Int() > 0;
}

constexpr const char* kNoFunctionRight = "操作员无此功能权限!";

// Tells the reason and returns normally, so the console counts the command as run and a script
// goes on; a thrown suite::Error would end the script.
void Refuse(Station& station, const std::string& why) {
    station.Ui().MessageBox(why, "提示", suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

}  // namespace

// Releasing a flow and reading another user's tasks are the workflow's administration: the
// administrator's alone.
void ReleaseFlow(Station& station, const std::string& card) {
    auto conn = Open(station);
    const suite::SessionConfig& c = station.Config();
    // The right is checked before the flow is looked up, so other users are not told whether the
    // card has one.
    if (!suite::IsAdministrator(*conn, c.userId)) return Refuse(station, kNoFunctionRight);
    if (!FlowDefined(*conn, c, card)) throw suite::Error(-1, "账套没有定义审批流程: " + card);
    // A flow without an approver would take plans that nobody can approve.
    auto approvers = conn->Scalar(
        "select count(*) from q9workflow.Table_WorkFlowRelease r join q9workflow.WF_FlowApprover a on a.PDID = r.PDID"
        " where r.cbizobjectid = ? and r.cacc_id = ? and r.cyear = ?",
        {card, c.accountId, c.year});
    // The count runs over the join, so a flow without approver rows gives 0. FlowDefined has
    // already ruled out a missing flow, which would give 0 as well and be told here as a missing
    // approver.
    if (!approvers || approvers->Int() == 0)
        return Refuse(station, "审批流程 " + card + " 还没有审批人, 未发布: 先指定 (flow approver " + card + " 用户…)");
    conn->Execute(
        "update q9workflow.Table_WorkFlowRelease set status = 0 where cbizobjectid = ? and cacc_id = ? and cyear = ?",
        {card, c.accountId, c.year});
    station.Ui().MessageBox("审批流程已发布: " + card + " (账套 " + c.accountId + ", " + c.year + "年)", "提示",
                            suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

void ListTasks(Station& station, const std::string& userId, std::ostream& out) {
    auto conn = Open(station);
    const suite::SessionConfig& c = station.Config();
    // Naming oneself is the same as giving no name: only another user's tasks need the
    // administrator's right.
    const std::string user = userId.empty() ? c.userId : userId;
    if (user != c.userId && !suite::IsAdministrator(*conn, c.userId))
        return Refuse(station, std::string(kNoFunctionRight) + " 只能查看本人的待办任务");
    // Tasks belong to the approver's person; one of a flow submitted in an earlier year waits for
    // him all the same.
    suite::Recordset tasks = conn->Query(
        "select h.ccode, t.cvoucherid, h.cdepname, h.cmaker, h.ddate,"
        " (select count(*) from qv_MaterialAppVouchs s where s.id = h.id) as nlines"
        " from q9workflow.table_task t"
        " join UserHRPersonContro u on u.cpsn_num = t.cuserid"
        " left join qv_materialappm h on cast(h.id as text) = trim(t.cvoucherid)"
        " where u.cuser_id = ? and t.caccountid = ? and t.ctk_state = 0"
        " and trim(t.cVoucherType) = '7201' order by h.ccode",
        {user, c.accountId});
    out << "待办任务 (" << user << "): " << tasks.RecordCount() << "\n";
    // The indexes 0 to 5 follow the select list above, so a column added or moved there must be
    // moved here too.
    for (const auto& row : tasks.Rows())
        out << "  Tavrel单 " << row[0].Text() << " (id " << row[1].Text() << ") 部门 " << row[2].Text() << " 制单人 "
            << row[3].Text() << " 日期 " << row[4].Text() << " " << row[5].Text() << "行\n";
}

void ActOnPlan(Station& station, const std::string& planCode, const std::string& action) {
    static const std::pair<const char*, const char*> kActions[] = {
        {"agree", "Agree"}, {"disagree", "Disagree"}, {"reject", "Reject"}, {"undo", "UndoApproval"}};
    // Stays empty when no word matches, and that is the test for an unknown action. The comparison
    // is exact: "agree" becomes "Agree", but "Agree" itself is refused.
    std::string engineAction;
    for (const auto& [word, name] : kActions)
        if (action == word) engineAction = name;
    if (engineAction.empty()) throw suite::Error(-1, "没有这种审批: " + action + " (agree, disagree, reject, undo)");

    auto conn = Open(station);
    auto id = conn->Scalar("select id from qv_MaterialAppVouch where ccode = ?", {planCode});
    if (!id) throw suite::Error(-1, "单据不存在: " + planCode);
    // A plan of a department the user may not write is not his to approve; otherwise the engine
    // lets only the plan's approver act, on a task of his.
    const bool undo = engineAction == "UndoApproval";
    // StoredPlanPermitted fills this when it says no. The && then skips HoldsTask, so the
    // department's reason is not overwritten by the one about tasks. Undo looks for a done task,
    // the other actions for an open one.
    std::string refusal;
    if (plan::StoredPlanPermitted(station.State().session, *conn, id->Int(), refusal) &&
        !HoldsTask(*conn, station.Config(), id->Text(), undo))
        refusal = (undo ? "没有可撤销的审批: " : "没有该单据的待审批任务: ") + planCode;
    // The checks' connection is given up before the notice or the engine's run, so this function
    // does not hold it through either. The id has been read by then and is still used below.
    conn.reset();
    if (!refusal.empty()) return Refuse(station, refusal);

    // The factory captures this shared pointer by value, so the module state whose session it
    // passes on lives at least as long as the factory.
    std::shared_ptr<entry::ModuleState> state = station.SharedState();
    suite::WorkflowEngineDriver engine(station.Config(), station.Log(),
                                       [state] { return std::make_unique<plan::clsWorkFlowSrv>(state->session); });
    suite::EngineOutcome outcome = engineAction == "UndoApproval" ? engine.UndoApproval(id->Int())
                                                                   : engine.Audit(id->Int(), engineAction, std::nullopt);
    std::string text = "审批完成!";
    // The reason is taken from errMsg first, then from the "errmsg" item of the returned data, and
    // last from a general text, so that a failure never shows an empty notice.
    if (!outcome.result) {
        suite::BizDataXml biz;
        biz.Load(outcome.bizData);
        text = !outcome.errMsg.empty() ? outcome.errMsg : biz.GetItem("errmsg");
        if (text.empty()) text = "审批未完成!";
    }
    station.Ui().MessageBox(text, "提示", suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

}  // namespace app
