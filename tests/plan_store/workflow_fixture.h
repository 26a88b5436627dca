// A plan under the approval workflow: the module's workflow components with a scripted audit
// service, and an engine whose approver is a user of their own.
#pragma once

#include <memory>
#include <string>

#include "plan/store/cls_workflow_srv.h"
#include "plan_store/plan_store_fixture.h"
#include "support/flow_columns.h"
#include "suite/services/workflow_engine.h"
#include "suite/services/workflow_services.h"

namespace plantest {

using testsupport::FlowColumns;
using testsupport::FlowControlIs;
using testsupport::FlowStateIs;
namespace flow = db::flow;

inline constexpr const char* kRowChangedText = "单据不存在或已被他人修改!";
inline constexpr const char* kNotUpdatedText = "单据更新失败!";
inline constexpr const char* kFinallyApprovedText = "单据已终审,不能撤销!";
inline constexpr const char* kClosedText = "单据已关闭或不存在!";

class WorkflowTest : public PlanStoreTest {
protected:
    WorkflowTest();

    // Plan 1 ("0001", department 01, one line), workflow columns as given (SQL assignments).
    void StoreSubmittablePlan(const std::string& assignments = {});
    void SetColumns(long long id, const std::string& assignments);
    // A flow released for card "7201" whose approver is the person of the user "demo".
    void ReleaseFlow();

    testsupport::FlowColumns WorkflowState(long long id);
    std::string Stamp(long long id);
    // The workflow's own rows of the plan: active flows and tasks with their states.
    std::string FlowRows();
    size_t AuditCalls(const std::string& member) const { return log.Count("AuditService", member); }
    const std::vector<std::string>& Trace() const { return workflow->trace.Lines(); }

    // Runs `call` inside a long transaction as the engine does, committing when it returns true.
    bool InEngineTransaction(const std::function<bool()>& call);

    suite::SessionConfig engineSession;
    std::shared_ptr<suite::LocalWorkflowServices> workflow;
    std::unique_ptr<suite::WorkflowEngineDriver> engine;
};

}  // namespace plantest
