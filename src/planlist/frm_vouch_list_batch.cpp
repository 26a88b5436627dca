// Batch verify, unverify and restore of the plan list: the marked rows are walked in order,
// each accepted row runs its own statement, and the refusals are gathered into the batch message
// window under a first line that counts what was done, refused and left by an interruption.
// Verify and unverify refuse a plan once, however many of its lines are marked. Every command
// keeps to the plans of the user's departments, tested on the plan as stored.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "db/option_registry.h"
#include "db/right_ids.h"
#include "db/workflow_states.h"
#include "entry/batch_counts.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/shared_lookups.h"
#include "entry/store_support.h"
#include "entry/workflow_checks.h"
#include "entry/xml_rows.h"
#include "plan/store/department_rights.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_locks.h"
#include "plan/store/plan_voucher.h"
#include "planlist/frm_msg.h"
#include "planlist/frm_vouch_list.h"
#include "suite/base/error.h"
#include "suite/base/typed_number.h"
#include "suite/db/xml_document.h"

namespace planlist {
namespace {

namespace flow = db::flow;

// BatchRestore compares a row's cpcode with this text exactly; the update there tests the stored
// column for 'bsuscess' instead, so the two values have to change together.
const char* const kNoPurchase = "参与平衡不需采购";
// Starts with the bracket that closes the plan code. Each reason handed to Refuse in the verify
// and unverify runs does the same, and the stored refusals get a "]" put in front.
const char* const kOutsideDepartments = "]没有该部门的数据权限!";

using entry::BatchCounts;
using Refusals = entry::BatchRefusals;

// The plans of the marked rows and how far a run has come through them: a failure part-way
// leaves the plan in hand and those not reached untried.
struct PlanProgress {
    explicit PlanProgress(std::set<long long> markedPlans) : marked(std::move(markedPlans)) {}
    std::set<long long> marked, handled;
    std::optional<long long> current;  // begun and not yet settled
    // Gives true only the first time an id comes, which is how further marked lines of the same
    // plan are passed over. On a repeat `current` is left alone, so the loops clear it at the
    // start of each row.
    bool Begin(long long id) {
        if (!handled.insert(id).second) return false;
        current = id;
        return true;
    }
    // Adds the plan in hand to the marked ones never begun. With 5, 7 and 9 marked, 5 settled and
    // 7 failing, handled is {5, 7} and current is 7, so the result is 1 + 1 = 2.
    int Untried() const {
        int n = current ? 1 : 0;
        for (long long id : marked) n += handled.count(id) ? 0 : 1;
        return n;
    }
};

// The user's departments, read once for a batch.
class Departments {
public:
    // When the rights cannot be read, the user is told here and the condition stays empty. The
    // batch commands then stop at Readable() before they touch a row.
    explicit Departments(entry::Session& session) {
        std::string why;
        condition_ = plan::PlanDepartmentCondition(session, why);
        if (!condition_) entry::Notify(session, plan::RightsUnreadableText(why));
    }
    bool Readable() const { return condition_.has_value(); }
    // The stored plan with this id, or of the line with this autoid, lies within them.
    bool PermitPlan(suite::Connection& conn, const suite::Param& id) const {
        return Permit(conn, "select count(*) from qv_MaterialAppVouch where id = ?", id);
    }
    bool PermitLine(suite::Connection& conn, const suite::Param& autoid) const {
        return Permit(conn,
                      "select count(*) from qv_MaterialAppVouch"
                      " where id = (select id from qv_MaterialAppVouchs where autoid = ?)",
                      autoid);
    }

private:
    // The condition's text is appended to `sql`, so the statement must end inside its where
    // clause. Placeholders are bound by position, which is why the key goes first and the
    // condition's own parameters after it. Without a condition the answer is no.
    bool Permit(suite::Connection& conn, const std::string& sql, const suite::Param& key) const {
        if (!condition_) return false;
        suite::Params params{key};
        params.insert(params.end(), condition_->params.begin(), condition_->params.end());
        auto found = conn.Scalar(sql + condition_->where, params);
        return found && found->Int() > 0;
    }
    std::optional<plan::DepartmentCondition> condition_;
};

}  // namespace

// The right is claimed before the marks are counted, so a user without it is stopped first. The
// right object belongs to the caller and therefore outlives this call, for the length of the
// batch.
bool FrmVouchList::StartBatch(entry::CommandRight& right) {
    if (!right.Claim()) return false;
    int marked = 0;
    for (int r = 0; r < VL1.RowCount(); ++r)
        if (VL1.IsMarked(r)) ++marked;
    if (marked == 0) {
        entry::Notify(m_.session, "没有选择记录!");
        return false;
    }
    return true;
}

// Rows whose id is not a whole key are left out. Marked rows with the ids 12, 12 and 15 give {12,
// 15}, the figure from which PlanProgress works out what was left untried.
std::set<long long> FrmVouchList::MarkedPlanIds() const {
    std::set<long long> ids;
    for (int r = 0; r < VL1.RowCount(); ++r)
        if (auto id = WholeKey(RowData(r, "id")); id && VL1.IsMarked(r)) ids.insert(*id);
    return ids;
}

// Also runs after an interruption: each plan or line commits by itself, so what was done before
// the failure stands, and the reload shows it. The reload comes last because it replaces the rows,
// and the batch loops read marks and cells from them.
void FrmVouchList::EndBatch(const std::string& text) {
    auto window = std::make_shared<FrmMsg>();
    window->EnsureLoaded();
    window->txtMsg.Text = text;
    UiOf(m_.session).RunModal(*window);
    window->Unload();
    RefData();
    SetColumnFormats();
}

std::optional<std::string> FrmVouchList::ChangeStoredPlan(suite::Connection& conn, long long id,
                                                          plan::PlanChange change, const std::string& sql,
                                                          const suite::Params& params,
                                                          const std::function<std::string()>& check) {
    entry::Transaction tx(conn, suite::TransactionLocks::Keys);
    // The lock comes before the state is read. Otherwise two stations could both find the plan
    // open to the change and both write. `check` runs under the same lock, and a refusal from
    // either leaves before Commit.
    conn.LockKeys({plan::PlanLockKey(id)});
    if (auto why = plan::StoredRefusal(conn, id, change)) return why;
    if (check)
        if (std::string refusal = check(); !refusal.empty()) return refusal;
    conn.Execute(sql, params);
    tx.Commit();
    return std::nullopt;
}

// False means that the plan has no row or that the database gave an error. DepDomHead may then
// still hold the header of the plan before, so it must not be read after a false result.
bool FrmVouchList::GetVoucherXml(long long id) {
    try {
        suite::Recordset rs =
            entry::OpenSharedConnection(m_.session).Query("select *,'' as editprop from qv_materialappm where id=?", {id});
        if (rs.IsEmpty()) return false;  // the plan is gone
        DepDomHead.reset();
        suite::SaveRecordset(rs, DepDomHead);
        return true;
    } catch (const suite::Error&) {
        return false;
    }
}

void FrmVouchList::BatchVerify() {
    entry::CommandRight right(m_.session, db::right::kPlanListVerify);
    if (!StartBatch(right)) return;
    Departments departments(m_.session);
    if (!departments.Readable()) return;
    Refusals refusals("已审核", "选择记录已批量审核完成!");
    PlanProgress progress(MarkedPlanIds());  // a plan is verified once, however many of its lines are marked
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        for (int r = 0; r < VL1.RowCount(); ++r) {
            // Cleared before anything in this row can fail, so that a plan settled in an earlier
            // row is not counted as untried.
            progress.current.reset();
            VL1.SetCurrentRow(r);
            if (!VL1.IsMarked(r)) continue;
            const std::string shownCode = RowData(r, "ccode");
            auto id = WholeKey(RowData(r, "id"));
            // The order matters: Begin turns away a plan already handled before its header is read
            // again, and the header is loaded before the tests below use it.
            if (!id || !progress.Begin(*id) || !GetVoucherXml(*id)) continue;
            const std::string code = entry::GetRowValue(DepDomHead, "ccode");
            // These tests on the header just read give the user a specific reason without opening
            // a transaction. They do not replace the test on the stored plan further down, because
            // another station can still change the plan in between.
            if (!entry::GetRowValue(DepDomHead, "ccloser").empty() || !entry::GetRowValue(DepDomHead, "chandler").empty()) {
                refusals.Refuse(code, "]已审核或已关闭,不能审核!");
                continue;
            }
            if (!departments.PermitPlan(conn, *id)) {
                refusals.Refuse(code, kOutsideDepartments);
                continue;
            }
            if (entry::GetRowValue(DepDomHead, "cperf").empty()) {
                refusals.Refuse(code, "]未批复单据不能审核!");
                continue;
            }
            // With the workflow on, only a plan that is not submitted and free of control goes on
            // to be verified. One with both fields blank, or not submitted but controlled, has not
            // entered the workflow. Any other combination is refused too, and HasPendingTask
            // merely picks which of two reasons is given.
            if (entry::IsPlanWorkflowOn(m_.session)) {
                const std::string state = entry::GetRowValue(DepDomHead, "iverifystate");
                const std::string controlled = entry::GetRowValue(DepDomHead, "iswfcontrolled");
                if ((state.empty() && controlled.empty()) ||
                    (flow::Is(state, flow::kNotSubmitted) && flow::Is(controlled, flow::kControlled))) {
                    refusals.Refuse(code, "]尚未进入审批流程!");
                    continue;
                }
                if (!(flow::Is(state, flow::kNotSubmitted) && flow::Is(controlled, flow::kFree))) {
                    int32_t planId = static_cast<int32_t>(*id);
                    refusals.Refuse(code, entry::HasPendingTask(m_.session, planId) ? "]受审批流控制,请在Tavrel单界面进行审核!"
                                                                           : "]没有对应的可审任务!");
                    continue;
                }
            }
            // The stored plan decides: one closed or verified by another station since the list
            // was read is refused here. The quota is held against the plan as stored, within the
            // transaction that verifies it, so two plans verified at once do not both take its rest.
            const long long planId = *id;
            // A value here is the reason for refusal; an empty result means that the update was
            // committed and the plan counts as done.
            if (auto why = ChangeStoredPlan(conn, planId, plan::PlanChange::Verify,
                                            "update qv_MaterialAppVouch set chandler=?, dveridate=? where id=?",
                                            {m_.session.login->cUserName(), m_.session.login->curdate(), planId},
                                            [this, &conn, planId] {
                                                return plan::QuotaRefusalAtVerify(m_.session, conn, planId).value_or("");
                                            }))
                refusals.Refuse(code.empty() ? shownCode : code, "]" + *why);
            else
                refusals.Done();
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        // Plans verified before the failure stay verified; Untried() counts the one in hand and
        // those not reached.
        refusals.Fail(e.what(), progress.Untried());
    }
    EndBatch(refusals.Text());
}

void FrmVouchList::BatchUnverify() {
    entry::CommandRight right(m_.session, db::right::kPlanListUnverify);
    if (!StartBatch(right)) return;
    // Asked after the right and the marks are checked but before any plan is read; answering no
    // ends the command without the message window or a reload.
    if (!entry::AskYesNo(m_.session, std::string("已关闭或已汇总平衡的单据不能弃审,系统将自动校验!") + "\n\r" + "继续处理吗?"))
        return;
    Departments departments(m_.session);
    if (!departments.Readable()) return;
    Refusals refusals("已弃审", "选择记录已批量弃审完成!");
    PlanProgress progress(MarkedPlanIds());
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        for (int r = 0; r < VL1.RowCount(); ++r) {
            progress.current.reset();
            VL1.SetCurrentRow(r);
            if (!VL1.IsMarked(r)) continue;
            const std::string code = RowData(r, "ccode");
            auto id = WholeKey(RowData(r, "id"));
            if (!id || !progress.Begin(*id) || !GetVoucherXml(*id)) continue;
            const long long planId = *id;
            // The reverse of the test in BatchVerify: here the plan must have a chandler, and in
            // both cases it must not be closed.
            if (!entry::GetRowValue(DepDomHead, "ccloser").empty() || entry::GetRowValue(DepDomHead, "chandler").empty()) {
                refusals.Refuse(code, "]未审核或已关闭,不能弃审!");
                continue;
            }
            if (!departments.PermitPlan(conn, planId)) {
                refusals.Refuse(code, kOutsideDepartments);
                continue;
            }
            if (entry::IsPlanWorkflowOn(m_.session) &&
                !(flow::Is(entry::GetRowValue(DepDomHead, "iverifystate"), flow::kNotSubmitted) &&
                  flow::Is(entry::GetRowValue(DepDomHead, "iswfcontrolled"), flow::kFree))) {
                refusals.Refuse(code, "]受审批流控制,请在Tavrel单界面进行弃审!");
                continue;
            }
            // One line is enough to hold back the whole plan: a line that is closed, has a
            // positive fkoutquantity or carries a cpcode. Rounding to six places keeps leftovers
            // of arithmetic from counting: 0.0000004 becomes 0 and passes, while 0.000001 blocks.
            auto used = conn.Scalar(
                "select count(*) from qv_kcmaterialapplist where id=? and (length(trim(coalesce(cbcloser,'')))>0"
                " or round(coalesce(fkoutquantity,0),6)>0 or length(trim(coalesce(cpcode,'')))>0)",
                {planId});
            if (used && used->Int() > 0) {
                refusals.Refuse(code, "]已有行关闭记录或已被下游业务使用,不能弃审!");
                continue;
            }
            if (refusals.Reported(code)) continue;
            // Verified, not closed and nothing made from it, as stored when the statement runs.
            if (auto why = ChangeStoredPlan(conn, planId, plan::PlanChange::Unverify,
                                            "update qv_MaterialAppVouch set chandler=null, dveridate=null where id=?",
                                            {planId}))
                refusals.Refuse(code, "]" + *why);
            else
                refusals.Done();
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        refusals.Fail(e.what(), progress.Untried());
    }
    EndBatch(refusals.Text());
}

// Works by line, not by plan: two marked lines of one plan are tested, restored and counted
// separately, each in its own transaction.
void FrmVouchList::BatchRestore() {
    entry::CommandRight right(m_.session, db::right::kPlanListRestore);
    if (!StartBatch(right)) return;
    Departments departments(m_.session);
    if (!departments.Readable()) return;
    // Marked rows with another cpcode are passed over without a refusal and without being counted.
    // The same test serves the loop and the count after an interruption, so both speak of the same
    // rows.
    auto restorable = [this](int r) { return VL1.IsMarked(r) && RowData(r, "cpcode") == kNoPurchase; };
    BatchCounts counts("已恢复", "行");
    std::string text;
    // Starts at -1 so that a failure before the first row, such as in opening the connection,
    // counts the restorable rows from row 0 on.
    int reached = -1;      // the last row begun
    bool inHand = false;   // that row counts and is not settled yet
    auto refuse = [&](const std::string& why) {
        text += why;
        ++counts.refused;
    };
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        for (int r = 0; r < VL1.RowCount(); ++r) {
            reached = r;
            inHand = false;
            VL1.SetCurrentRow(r);
            if (!restorable(r)) continue;
            inHand = true;
            const std::string refused =
                "单据号" + RowData(r, "ccode") + "中存货[" + RowData(r, "cinvname") + "]记录已进行后继处理,不能恢复!";
            // Judged by the quantities as listed, which spares a transaction for lines plainly in
            // use; the update repeats both tests on the stored line.
            if (!suite::TypedNumberValue(RowData(r, "fkoutquantity"), "累计申请数量").IsZero() ||
                !suite::TypedNumberValue(RowData(r, "foutquantity"), "累计出库数量").IsZero()) {
                refuse(refused);
                continue;
            }
            suite::Param autoid = KeyParam(RowData(r, "autoid"));
            if (!departments.PermitLine(conn, autoid)) {
                refuse("单据号" + RowData(r, "ccode") + "没有该部门的数据权限,不能恢复!");
                continue;
            }
            // The line and its reservations per warehouse go back together; a line that was
            // given a requisition or issued since the list was read keeps what it has, and so
            // does a line of a plan whose stored state forbids it.
            entry::Transaction tx(conn, suite::TransactionLocks::Keys);
            // The lock is kept per plan, so the line's plan has to be found first. If the line is
            // gone, no lock is taken, the update changes no row and the line is refused below.
            auto plan = conn.Scalar("select id from qv_MaterialAppVouchs where autoid=?", {autoid});
            if (plan) {
                // This is the key that ChangeStoredPlan locks, so restoring a line and verifying
                // or unverifying its plan cannot overlap.
                conn.LockKeys({plan::PlanLockKey(plan->Int())});
                if (auto why = plan::StoredRefusal(conn, plan->Int(), plan::PlanChange::Restore)) {
                    refuse("单据号" + RowData(r, "ccode") + "中存货[" + RowData(r, "cinvname") + "]" + *why);
                    continue;
                }
            }
            long long changed = conn.Execute(
                "update qv_MaterialAppVouchs set cpcode=null,iusecurrent=null,ctwhcode=null,cpautoid=null,"
                "cmakevouchperson=null,cmakevouchdate=null where autoid=? and lower(cpcode)='bsuscess'"
                " and round(coalesce(fkoutquantity,0),6)=0 and round(coalesce(foutquantity,0),6)=0",
                {autoid});
            // The reservations go only when the line itself was reset; a line that the update
            // passed over keeps them.
            if (changed > 0) conn.Execute("delete from qv_materialappvouchs_detail where qvautoid=?", {autoid});
            tx.Commit();
            // Counted only after the commit. Should the commit fail, inHand is still true, and the
            // line is reported as interrupted, not as done.
            if (changed == 0) refuse(refused);
            else ++counts.done;
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        // With restorable rows 2, 4 and 6 and a failure while 4 is in hand, this gives 1, and the
        // loop from row 5 on adds row 6, making 2.
        counts.interrupted = inHand ? 1 : 0;
        for (int r = reached + 1; r < VL1.RowCount(); ++r) counts.interrupted += restorable(r) ? 1 : 0;
        text += "\r\n处理中断: " + std::string(e.what()) + "\r\n";
    }
    EndBatch(counts.Line() + (counts.Whole() ? std::string("恢复完成,选择记录中已没有符合恢复条件的记录!") : text));
}

}  // namespace planlist
