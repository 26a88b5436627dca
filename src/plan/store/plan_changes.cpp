// The one table of which change each state of a plan allows. For a change, its rows are asked in
// order and the first whose state holds refuses with its text.
#include "plan/store/plan_changes.h"

#include "entry/notify.h"
#include "plan/store/plan_voucher.h"

namespace plan {
namespace {

using Holds = bool (*)(const PlanState&);

// One reason against one change: when `holds` is true for the state, the change is forbidden and
// `refusal` is the text given. The predicates therefore describe the forbidding state, not the
// permitted one.
struct Rule {
    PlanChange change;
    Holds holds;
    const char* refusal;
};

bool Closed(const PlanState& s) { return s.closed; }
bool Open(const PlanState& s) { return !s.closed; }
bool Verified(const PlanState& s) { return s.verified; }
bool NotVerified(const PlanState& s) { return !s.verified; }
bool NotApproved(const PlanState& s) { return !s.quantitiesApproved; }
bool Balanced(const PlanState& s) { return s.balanced; }
bool Requested(const PlanState& s) { return s.requested; }
bool Issued(const PlanState& s) { return s.issued; }
bool Submitted(const PlanState& s) { return s.flow == FlowState::Submitted; }
bool InApproval(const PlanState& s) { return s.InApproval(); }
bool Returned(const PlanState& s) { return s.Returned(); }
bool FinallyApproved(const PlanState& s) { return s.flow == FlowState::Approved; }
bool NeverSubmitted(const PlanState& s) { return s.flow == FlowState::NotSubmitted; }
// The opposite of Submitted, not of InApproval: it holds for every other flow state, including
// Approved and Disapproved.
bool NotInApproval(const PlanState& s) { return s.flow != FlowState::Submitted; }
// Narrower than NotInApproval, as a Disapproved plan does not match.
bool NotSubmittedOrApproved(const PlanState& s) {
    return s.flow == FlowState::NotSubmitted || s.flow == FlowState::Approved;
}
// Only an approved or disapproved plan has something to undo, so one that is still Submitted is
// refused too.
bool NoApprovalToUndo(const PlanState& s) {
    return s.flow != FlowState::Approved && s.flow != FlowState::Disapproved;
}
// The test for lines > 0 keeps a plan without lines from counting as fully closed, since 0 == 0
// would hold. With 3 lines, 2 closed lines do not match and 3 do.
bool AllLinesClosed(const PlanState& s) { return s.lines > 0 && s.closedLines == s.lines; }

using C = PlanChange;

// Row order matters within one change, as it decides which text is given when several states hold:
// editing a plan both closed and verified reports the closing. Rows of different changes do not
// affect each other. A change is allowed unless a row forbids it, so a new PlanChange without rows
// here would be permitted in every state.
const Rule kRules[] = {
    {C::Edit, Closed, "单据已关闭,不能修改!"},
    {C::Edit, Verified, "单据已审核,弃审后才能修改!"},
    {C::Edit, FinallyApproved, "流程终审,不可以修改单据!"},

    {C::Delete, Closed, "单据已关闭,不能删除!"},
    {C::Delete, Verified, "单据已审核,不能删除!"},
    {C::Delete, Submitted, "流程在审批中,不可以删除单据!"},
    {C::Delete, FinallyApproved, "流程终审,不可以删除单据!"},

    {C::ApproveQuantities, Closed, "单据已关闭,不能进行批复!"},
    {C::ApproveQuantities, Verified, "已审核单据,不能进行批复!"},
    {C::ApproveQuantities, InApproval, "流程在审批中,不能进行批复!"},

    {C::Submit, Closed, "单据已关闭,不能提交!"},
    {C::Submit, Verified, "单据已审核,不能提交!"},
    {C::Submit, FinallyApproved, "流程终审,不能提交!"},
    {C::Submit, InApproval, "流程在审批中,不能重复提交!"},
    {C::Submit, NotApproved, "未批复单据不能提交!"},

    {C::Withdraw, Verified, "已审核单据,不可撤消!"},
    {C::Withdraw, NeverSubmitted, "单据未提交,不能撤消!"},

    {C::Verify, Closed, "已关闭单据不能审核!"},
    {C::Verify, Verified, "单据已审核,不能重复审核!"},
    {C::Verify, NotApproved, "未批复单据不能审核!"},
    {C::Verify, Submitted, "流程在审批中,不能直接审核!"},

    {C::Unverify, Closed, "已关闭单据不能弃审!"},
    {C::Unverify, NotVerified, "单据未审核,不能弃审!"},
    {C::Unverify, Balanced, "已进行汇总平衡生单,无法取消审核!"},
    {C::Unverify, Requested, "已进行领料申请,无法取消审核!"},
    {C::Unverify, Issued, "已进行领料出库,无法取消审核!"},

    {C::Agree, Closed, "单据已关闭,不能审批!"},
    {C::Agree, Returned, "单据已退回制单人,不能审批!"},
    {C::Agree, NotInApproval, "单据不在审批中,不能审批!"},
    {C::Agree, NotApproved, "未批复单据不能审核!"},

    {C::Disagree, Closed, "单据已关闭,不能审批!"},
    {C::Disagree, Returned, "单据已退回制单人,不能审批!"},
    // One disapproved already falls to the statement, which says the plan has changed.
    {C::Disagree, NotSubmittedOrApproved, "单据不在审批中,不能审批!"},

    {C::Reject, Closed, "单据已关闭,不能退回!"},
    {C::Reject, Returned, "单据已退回制单人,不能再退回!"},
    {C::Reject, NotInApproval, "单据不在审批中,不能退回!"},

    {C::UndoApproval, Closed, "单据已关闭,不能撤销审批!"},
    {C::UndoApproval, Balanced, "单据已平衡生单,不能撤销审批!"},
    {C::UndoApproval, Requested, "单据已进行领料申请,不能撤销审批!"},
    {C::UndoApproval, Issued, "单据已领料出库,不能撤销审批!"},
    {C::UndoApproval, NoApprovalToUndo, "单据没有可撤销的审批!"},

    {C::Close, NotVerified, "单据未审核,不能关闭!"},
    {C::Close, Closed, "单据已关闭!"},

    {C::Open, Open, "单据未关闭,不能打开!"},

    {C::CloseLine, NotVerified, "单据未审核,不能行关闭!"},
    {C::CloseLine, AllLinesClosed, "单据已关闭!"},

    {C::OpenLine, NotVerified, "单据未审核,不能行打开!"},

    {C::Balance, NotVerified, "单据未审核,不能平衡生单!"},
    {C::Balance, Closed, "单据已关闭,不能平衡生单!"},

    {C::Issue, NotVerified, "单据未审核,不能领料!"},
    {C::Issue, Closed, "单据已关闭,不能领料!"},

    {C::Restore, Closed, "单据已关闭,不能恢复!"},
};

}  // namespace

// Example: Unverify on an open, verified plan that is both requested and issued passes the Closed,
// NotVerified and Balanced rows, stops at Requested and returns that text; the Issued row is not
// reached.
std::optional<std::string> RefusalOf(const PlanState& state, PlanChange change) {
    for (const Rule& rule : kRules)
        if (rule.change == change && rule.holds(state)) return std::string(rule.refusal);
    return std::nullopt;
}

// Reads the state afresh through `conn`, so the answer rests on the stored plan and not on what a
// window shows. A missing plan counts as a refusal for every change; a caller that accepts a plan
// already gone must test for that first, as DeleteVoucher does with its count.
std::optional<std::string> StoredRefusal(suite::Connection& conn, const suite::Param& id, PlanChange change) {
    std::optional<PlanState> state = ReadPlanState(conn, id);
    if (!state) return std::string(kPlanChangedText);
    return RefusalOf(*state, change);
}

}  // namespace plan

namespace plan {

// `conn` must be the connection `tx` runs on, and the call belongs before the first write of the
// change. After false the transaction has already been rolled back, so the caller has only to
// return.
bool StatePermits(const entry::Session& session, suite::Connection& conn, const suite::Param& id, PlanChange change,
                  entry::Transaction& tx) {
    std::optional<std::string> refusal = StoredRefusal(conn, id, change);
    if (!refusal) return true;
    // Rolled back before the message, so the transaction is not held open while the user is being
    // told.
    tx.Rollback();
    entry::Notify(session, *refusal);
    return false;
}

}  // namespace plan
