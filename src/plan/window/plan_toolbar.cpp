/*
 * Creates the plan window's buttons from one table and decides which may be used, from the
 * window's mode and the shown plan's header. The buttons must be built before they are tagged or
 * switched. Mode "over" gives a broad setting that ignores the plan, so ApplyPlanStates has to
 * come after it to take effect. WhyPlanButtonOff reads the same facts again to explain a disabled
 * button, so a change to an enabling rule needs a matching change there.
 */
#include "plan/window/plan_toolbar.h"

#include "db/right_ids.h"
#include "db/workflow_states.h"
#include "entry/text.h"
#include "entry/voucher_hot_keys.h"
#include "suite/base/typed_number.h"
#include "suite/controls/forms.h"

namespace plan {
namespace {

namespace flow = db::flow;
using suite::ButtonStyle;

// One row per button. A null action means that TagPlanToolbar passes the button over.
struct ButtonDef {
    const char* key;
    const char* caption;
    const char* toolTip;
    const char* action;     // portal tag: action name
    const char* actionSet;  // and action set
};

// Row order is toolbar order, and "help" has to stay last because DisableAllButHelp spares the
// last position and does not look for the key.
constexpr ButtonDef kButtons[] = {
    {"submit1", "提交", "", nullptr, nullptr},
    {"print", "打印", "", "print", "ICOMMON"},
    {"printview", "预览", "", "print preview", "ICOMMON"},
    {"export", "输出", "", "Submit for approve", "ICOMMON"},
    {"august", "批复", "Ctrl+P批复", "endorse", "ICOMMON"},
    {"check", "审核", "Ctrl+U审核", "Approve", "ICOMMON"},
    {"uncheck", "弃审", "Ctrl+Q弃审", "Unapprove", "ICOMMON"},
    {"close", "关闭", "Alt+C关闭", "close", "ICOMMON"},
    {"open", "打开", "Alt+O打开", "open", "ICOMMON"},
    {"firstpage", "首张", "Ctrl+PgUp首张", "first page", "ICOMMON"},
    {"prepage", "上张", "PgUp上张", "previous page", "ICOMMON"},
    {"nextpage", "下张", "PgDn下张", "next page", "ICOMMON"},
    {"lastpage", "末张", "Ctrl+PgDn末张", "last page", "ICOMMON"},
    {"submit", "提交", "", "submit", "ICOMMON"},
    {"cancel", "撤消", "", "Unapprove", "ICOMMON"},
    {"seekcheck", "查审", "", "search", "ICOMMON"},
    {"locate", "定位", "F3定位", "location", "ICOMMON"},
    {"refresh", "刷新", "Ctrl+R刷新", "refresh", "ICOMMON"},
    {"add", "增加", "F5增加", "add", "IEDIT"},
    {"edit", "修改", "F8修改", "edit", "IEDIT"},
    {"del", "删除", "Del删除", "delete", "IEDIT"},
    {"cmakevouch", "生单", "参照生单", "new create", "IEDIT"},
    {"save", "保存", "F6保存", "save", "IEDIT"},
    {"back", "放弃", "Ctrl+G放弃", "recover", "IEDIT"},
    {"addarow", "增行", "", "add a row", "IEDIT"},
    {"deletearow", "删行", "", "delete a row", "IEDIT"},
    {"localvouch", "联查", "", "search", "ICOMMON"},
    {"perview", "上查", "", "update", "ICOMMON"},
    {"next", "下查", "Ctrl+M模版", "Settlement now", "ICOMMON"},
    {"planexport", "Tavrel导入", "", "gotoobj_tsk", "IEDIT"},
    {"help", "帮助", "F1帮助", "help", "ICOMMON"},
};

void Enable(suite::CommandToolbar& toolbar, std::initializer_list<const char*> keys, bool flag) {
    for (const char* key : keys) toolbar.Enable(key, flag);
}

}  // namespace

void BuildPlanToolbar(suite::CommandToolbar& toolbar) {
    for (const ButtonDef& d : kButtons) {
        std::string key = d.key;
        bool dropdown = key == "add" || key == "cmakevouch" || key == "localvouch";
        suite::ToolbarButton& b =
            toolbar.AddButton(key, d.caption, d.toolTip, dropdown ? ButtonStyle::Dropdown : ButtonStyle::Default);
        if (key == "submit1") b.Visible = false;
        if (key == "add") b.AddMenu("Copyvouch", "复制单据");
        if (key == "cmakevouch") b.AddMenu("cworkplan", "作业计划");
        // Two of these items, perview and next, carry the keys of buttons in the table, so a
        // renamed key has to change in both places.
        if (key == "localvouch") {
            b.AddMenu("perview", "采购请购单");
            b.AddMenu("next", "领料申请单");
            b.AddMenu("cplan", "作业计划");
        }
    }
}

void TagPlanToolbar(suite::CommandToolbar& toolbar, suite::Business& business) {
    for (const ButtonDef& d : kButtons)
        if (d.action) toolbar.Buttons(d.key).Tag = business.CreatePortalToolbarTag(d.action, d.actionSet, "PortalToolbar");
}

void DisableAllButHelp(suite::CommandToolbar& toolbar) {
    for (int position = 1; position < toolbar.Count(); ++position) toolbar.Buttons(position).Enabled = false;
}

void ApplyToolbarMode(suite::CommandToolbar& toolbar, const std::string& ZT, const std::function<bool()>& workflowOn) {
    if (ZT == "start") {
        // All goes off first, so that no browsing command stays enabled during an edit.
        DisableAllButHelp(toolbar);
        Enable(toolbar, {"save", "back", "addarow", "deletearow", "planexport", "cmakevouch"}, true);
    } else if (ZT == "over") {
        // Nothing is cleared first in this mode. Between them the calls below name each key except
        // submit1 and help, which keep their state.
        Enable(toolbar,
               {"print", "printview", "export", "august", "check", "close", "firstpage", "prepage", "nextpage",
                "lastpage", "seekcheck", "locate", "refresh", "add", "edit", "del", "perview", "next", "localvouch"},
               true);
        Enable(toolbar, {"uncheck", "open", "save", "back", "addarow", "deletearow", "planexport", "cmakevouch"}, false);
        bool on = workflowOn();
        Enable(toolbar, {"submit", "cancel"}, on);
    }
}

long StateNumber(const std::string& text) { return static_cast<long>(suite::TypedWholeValue(text, "单据状态")); }

// Applies overlapping rules in which the last one to touch a button wins: workflow, verification,
// closing, then the case of no plan. Moving a block changes the outcome, since verification and
// closing take away the submit and cancel that the workflow rules may have enabled. A state that
// is no whole number throws, and buttons switched before that stay switched.
void ApplyPlanStates(suite::CommandToolbar& toolbar, const ShownPlan& plan, bool workflowOn) {
    const bool verified = !entry::Trim(plan.chandler).empty();
    const bool closed = !entry::Trim(plan.ccloser).empty();

    Enable(toolbar, {"submit", "cancel", "seekcheck"}, workflowOn);
    // A returned plan still has the state submitted; the return count above 0 is what sets it
    // apart and lets it be submitted again.
    const bool returned =
        StateNumber(plan.iverifystate) == flow::kSubmitted && StateNumber(plan.ireturncount) > 0;
    // State 1 with return count 0 turns submit off and cancel on; with count 1 both are on while a
    // flow is released. Cancel does not depend on a released flow here. Empty, 0 and -1 take the
    // other branch.
    if (StateNumber(plan.iverifystate) > flow::kNotSubmitted) {  // submitted or approved
        toolbar.Enable("submit", returned && workflowOn);
        toolbar.Enable("cancel", true);
    } else {
        toolbar.Enable("submit", workflowOn);
        toolbar.Enable("cancel", false);
    }
    if (plan.iswfcontrolled.empty() && plan.iverifystate.empty()) toolbar.Enable("cancel", false);
    if (flow::Is(plan.iswfcontrolled, flow::kFree) && flow::Is(plan.iverifystate, flow::kNotSubmitted))
        toolbar.Enable("cancel", false);
    if (flow::Is(plan.iswfcontrolled, flow::kControlled) && flow::Is(plan.iverifystate, flow::kNotSubmitted) &&
        workflowOn)
        Enable(toolbar, {"submit", "cancel", "seekcheck"}, true);

    // Verification shuts the workflow buttons whatever they were given above, and swaps check for
    // uncheck. Close and open are settled by the closing rules further down.
    if (verified) {
        Enable(toolbar, {"august", "check"}, false);
        toolbar.Enable("uncheck", true);
        Enable(toolbar, {"submit", "cancel"}, false);
    } else {
        Enable(toolbar, {"august", "check"}, true);
        Enable(toolbar, {"uncheck", "close", "open"}, false);
    }
    // A plan in a flow that forbids changing it is edited only after the submission is withdrawn.
    toolbar.Enable("edit", !plan.flowForbidsEdit);
    if (closed) {
        toolbar.Enable("close", false);
        toolbar.Enable("open", true);
        Enable(toolbar, {"submit", "cancel"}, false);
    } else {
        toolbar.Enable("close", verified);
        toolbar.Enable("open", false);
    }
    // Has to come last: the empty texts of a missing plan read as an unverified one that is not
    // closed, for which the rules above turn check and edit on.
    if (plan.id.empty()) {
        DisableAllButHelp(toolbar);
        Enable(toolbar, {"print", "printview", "export", "lastpage", "locate", "refresh", "add", "perview", "next"}, true);
        toolbar.Enable("planexport", false);
    }
}

namespace steps {
// Each step holds the right it needs, the wording for a user who has it, and the wording that
// names who else can act. The words in brackets are toolbar keys, so they must follow a renamed
// key.
const suite::WayOutStep kOpen{db::right::kPlanCloseOpen, "打开 (press open)", "由有关闭/打开权限的用户打开"};
const suite::WayOutStep kUncheck{db::right::kPlanUnverify, "弃审 (press uncheck)", "由有弃审权限的用户弃审"};
const suite::WayOutStep kCheck{db::right::kPlanVerify, "审核 (press check)", "由有审核权限的用户审核"};
const suite::WayOutStep kWithdraw{db::right::kPlanWithdraw, "撤消 (press cancel) 收回单据", "由有撤消权限的用户撤消收回单据"};
const suite::WayOutStep kSubmit{db::right::kPlanSubmit, "修改后提交 (press submit)", "修改后由有提交权限的用户提交"};
}  // namespace steps

std::string FlowForbidsEditWhy(const ShownPlan& plan, const suite::RightHeld& held) {
    if (StateNumber(plan.ireturncount) > 0)
        return "单据已退回制单人, 审批流不允许直接修改: " + suite::WayOut(held, {steps::kWithdraw, steps::kSubmit});
    return "单据在审批中, 审批流不允许修改: 要修改" + suite::WayOut(held, {steps::kWithdraw});
}

std::string WayToChangePlan(const ShownPlan& plan, const suite::RightHeld& held) {
    // A closed plan is unverified only once it is opened again; an unverified one is only opened.
    std::vector<suite::WayOutStep> way;
    if (!entry::Trim(plan.ccloser).empty()) way.push_back(steps::kOpen);
    if (!entry::Trim(plan.chandler).empty()) way.push_back(steps::kUncheck);
    return suite::WayOut(held, way);
}

// Meant for a button that is already off: the answers for "open" and "uncheck" rest on the key
// alone, without testing the plan. Causes are tried from the widest to the narrowest, first
// editing, then no plan shown, then the plan's own state, and the first match is the one told.
std::string WhyPlanButtonOff(const std::string& key, const ShownPlan& plan, bool workflowOn, bool editing,
                             const suite::RightHeld& held) {
    auto among = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (key == k) return true;
        return false;
    };
    // These are the keys that ApplyToolbarMode enables in mode "start"; the two lists have to
    // agree.
    static const std::initializer_list<const char*> kEditingOnly = {"save", "back", "addarow", "deletearow",
                                                                     "planexport", "cmakevouch"};
    if (editing)
        return among(kEditingOnly) ? std::string() : "计划正在增加或修改: 先保存 (press save) 或放弃 (press back)";
    const bool mayAdd = held(db::right::kPlanAdd), mayEdit = held(db::right::kPlanEdit);
    if (among(kEditingOnly))
        return std::string("计划没有在编辑: ") + (mayAdd && mayEdit ? "先增加 (press add) 或修改 (press edit)"
                                                 : mayAdd           ? "先增加 (press add)"
                                                 : mayEdit          ? "先修改 (press edit)"
                                                                    : "由有增加或修改权限的用户增加或修改");
    if (plan.id.empty())
        return std::string("窗口中没有计划: ") +
               (mayAdd ? "先增加 (press add) 或翻到一张 (press lastpage)" : "先翻到一张 (press lastpage)");
    const bool verified = !entry::Trim(plan.chandler).empty();
    const bool closed = !entry::Trim(plan.ccloser).empty();
    // Read after the answers for editing and for no plan, so a state that is no number cannot make
    // those throw.
    const long state = StateNumber(plan.iverifystate);
    if (key == "close") return closed ? "单据已关闭 (关闭人 " + entry::Trim(plan.ccloser) + ")" : "计划未审核: 审核后才能关闭";
    if (key == "open") return "单据未关闭";
    if (key == "uncheck") return "计划未审核";
    if (key == "edit" && plan.flowForbidsEdit) return FlowForbidsEditWhy(plan, held);
    // For a plan both closed and verified, submit and cancel name just the opening. For august and
    // check the next test answers, and its way out names opening and then unverifying.
    if (closed && among({"submit", "cancel"})) return "单据已关闭: " + suite::WayOut(held, {steps::kOpen});
    if (verified && among({"august", "check", "submit", "cancel"}))
        return "计划已审核 (审核人 " + entry::Trim(plan.chandler) + (closed ? ", 已关闭" : "") +
               "): " + WayToChangePlan(plan, held);
    if (among({"submit", "seekcheck"}) && !workflowOn)
        return "审批流未发布: 计划不走审批流, " +
               (held(db::right::kPlanVerify) ? std::string("直接审核 (press check)") : steps::kCheck.byOthers) +
               "; 要走审批流, 先发布 (flow release 7201)";
    if (key == "submit" && state > db::flow::kNotSubmitted)
        return "计划已提交审批流, 等审批人处理; 要收回" + suite::WayOut(held, {steps::kWithdraw});
    if (key == "cancel") return "计划未提交审批流";
    return {};
}

std::optional<std::string> HotKeyCommand(int keyCode, int shift, const suite::CommandToolbar& toolbar,
                                         bool browsingShownPlan, std::string* meant) {
    // Alt+C and Alt+O are handed over as this window's additions; the matching itself is done by
    // the voucher routine.
    return entry::VoucherHotKeyCommand(keyCode, shift, toolbar, browsingShownPlan,
                                       {{'C', suite::kAltMask, "close"}, {'O', suite::kAltMask, "open"}}, meant);
}

}  // namespace plan
