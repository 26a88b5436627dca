// The states the workflow's own tables keep: whether a released flow is in force, and whether an
// approver's task waits for him.
#pragma once

namespace suite::workflow_column {

inline constexpr int kFlowInForce = 0;  // Table_WorkFlowRelease.status
inline constexpr int kTaskOpen = 0;     // table_task.ctk_state: waits for its approver
inline constexpr int kTaskDone = 1;     // the approver has answered it

}  // namespace suite::workflow_column
