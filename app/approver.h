// The workflow from the console: releasing the approval flow of a card, the pending tasks of a
// user, and the approver's actions on a plan through the engine, which calls the module's
// workflow callbacks inside its long transaction.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/station.h"

namespace app {

// Releases (status 0) the flow defined for the card in the station's account and year; throws
// suite::Error when the account defines none.
void ReleaseFlow(Station& station, const std::string& card);

// Names the persons of these users as the approvers of the card's flow, in place of those it had;
// without users tells who approves now. The administrator's alone; refuses an unknown user or one
// who is no person, changing nothing (flow_approvers.cpp).
void NameFlowApprovers(Station& station, const std::string& card, const std::vector<std::string>& users);

// Prints the open tasks of the user (the station's user when empty): plan code and id per line.
void ListTasks(Station& station, const std::string& userId, std::ostream& out);

// The station's user acts on the plan with this code: "agree", "disagree", "reject" (back to the
// maker) or "undo" (an approval undone). The outcome is told as a notice: "审批完成!" or why not.
void ActOnPlan(Station& station, const std::string& planCode, const std::string& action);

}  // namespace app
