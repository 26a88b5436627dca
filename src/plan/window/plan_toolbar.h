// The plan window's hidden toolbar: one button per command key, in toolbar order with "help"
// last, their drop-down items, and which of them may be used in each state of the window.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "suite/base/way_out.h"
#include "suite/controls/command_toolbar.h"
#include "suite/host/portal.h"

namespace plan {

// The 31 buttons with captions, tool tips and items, all visible and enabled; "submit1", a
// button without a command, is hidden.
void BuildPlanToolbar(suite::CommandToolbar& toolbar);
// Gives each button but "submit1" its portal tag.
void TagPlanToolbar(suite::CommandToolbar& toolbar, suite::Business& business);

// Every button but the last one ("help"): positions 1 to Count() - 1.
void DisableAllButHelp(suite::CommandToolbar& toolbar);

// The toolbar's modes: "start" while a plan is added or edited, "over" while browsing; any other
// text changes nothing. `workflowOn` (an approval flow is released for the plan card) is asked
// only for "over".
void ApplyToolbarMode(suite::CommandToolbar& toolbar, const std::string& ZT, const std::function<bool()>& workflowOn);

// The header items of the shown plan that decide its buttons.
struct ShownPlan {
    std::string id;              // empty: no plan shown
    std::string chandler;        // verifier
    std::string ccloser;         // closer
    std::string iverifystate;    // workflow state: empty or 0, 1 submitted, 2 approved, -1 disapproved
    std::string iswfcontrolled;  // "1": the plan runs under the workflow
    std::string ireturncount = "";  // returns to the maker not yet answered by a resubmission
    bool flowForbidsEdit = false;   // submitted, and the running flow lets no one change it
};

// The browsing buttons that follow the shown plan's workflow, verification and closing; every
// other button keeps its state, unless no plan is shown. Whether a plan can be submitted follows
// the flow released now, not the mark stored when it was saved: a plan saved before the flow was
// released, and one returned to its maker, can be submitted.
void ApplyPlanStates(suite::CommandToolbar& toolbar, const ShownPlan& plan, bool workflowOn);

// The steps the plan window's refusals name as their way out: each as a command only to a user
// who holds its right, otherwise who can take it (suite/base/way_out.h).
namespace steps {
extern const suite::WayOutStep kOpen, kUncheck, kCheck, kWithdraw, kSubmit;
}

// Why a plan in a flow that forbids changing it cannot be edited, and how to edit it.
std::string FlowForbidsEditWhy(const ShownPlan& plan, const suite::RightHeld& held);
// How a verified or closed plan is made changeable again: a closed one opened, then a verified
// one unverified.
std::string WayToChangePlan(const ShownPlan& plan, const suite::RightHeld& held);

// Why a button is disabled now, told from the same state ApplyToolbarMode and ApplyPlanStates
// read; empty when nothing particular disables it. A way out is named as a command only where
// `held` says the user holds its right.
std::string WhyPlanButtonOff(const std::string& key, const ShownPlan& plan, bool workflowOn, bool editing,
                             const suite::RightHeld& held);

// A stored state read as a number: the whole text as a whole number, an empty one 0; any other
// text throws suite::Error, never read as its leading digits.
long StateNumber(const std::string& text);

// The command a key stroke runs, or nullopt. Hot keys run only while their button is enabled,
// except F1 (always) and Del (while browsing a shown plan, whatever the button's state).
// Ctrl and Alt count only alone: Ctrl+Shift+P runs nothing.
std::optional<std::string> HotKeyCommand(int keyCode, int shift, const suite::CommandToolbar& toolbar,
                                         bool browsingShownPlan, std::string* meant = nullptr);

}  // namespace plan
