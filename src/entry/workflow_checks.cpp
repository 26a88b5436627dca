/*
 * Answers whether an approval flow is in force for a business object, by counting release records
 * of the login's account and year; the two public functions differ only in the object id.
 */
#include "entry/workflow_checks.h"

#include "suite/db/workflow_columns.h"

namespace entry {
namespace {

bool FlowReleased(Session& session, const std::string& bizObjectId) {
    suite::Connection& conn = OpenSharedConnection(session);
    const suite::Login* login = &session.Login();
    const std::string sql =
        "select count(*) from q9workflow.Table_WorkFlowRelease"
        " where cbizobjectid=? and cacc_id=? and cyear=? and status=" +
        std::to_string(suite::workflow_column::kFlowInForce);
    auto count = conn.Scalar(sql, {bizObjectId, login->cAcc_Id(), login->cIYear()});
    // A missing count is taken as no released flow.
    return count && count->Int() > 0;
}

}  // namespace

bool IsPlanWorkflowOn(Session& session) { return FlowReleased(session, "7201"); }

bool IsPurAppWorkflowOn(Session& session) { return FlowReleased(session, "27"); }

}  // namespace entry
