// Reading a plan's state from its stored flags, and saying it in words.
#include "plan/store/plan_state.h"

#include "db/workflow_states.h"
#include "entry/text.h"
#include "suite/base/typed_number.h"

namespace plan {
namespace {

// These labels go along with a stored value when it is read as a number, so a refusal can name the
// value it stumbled on. ReadPlanState and StateOfShown share them, and the same bad value is named
// alike from the table and from the screen.
constexpr const char* kStateWhat = "单据状态";
constexpr const char* kControlledWhat = "审批流控制";
constexpr const char* kReturnsWhat = "退回次数";

// Blanks alone count as not filled, in line with the trim tests of the line query in
// ReadPlanState.
bool Filled(const std::string& text) { return !entry::Trim(text).empty(); }

bool Filled(const suite::Recordset& rs, const std::string& column) { return !entry::Trim(rs.Text(column)).empty(); }

// A stored flag or count is read whole by the one rule of numbers: an empty one is 0, any other
// text that is no whole number ("1x") is refused naming it, never read as 0 or as its leading
// digits, so that no change is allowed or refused on a state nobody stored.
long long StoredWhole(const std::string& value, const char* what) { return suite::TypedWholeValue(value, what); }

long long StoredWhole(const suite::Recordset& rs, const std::string& column, const char* what) {
    return StoredWhole(rs.Text(column), what);
}

// A line's written-back quantity, by the same rule.
bool NonZero(const std::string& value, const char* what) { return !suite::TypedNumberValue(value, what).IsZero(); }

// A number that is none of the three known codes is taken as NotSubmitted, not refused; only text
// that is no whole number is stopped earlier, in StoredWhole.
FlowState FlowOf(long long value) {
    if (value == db::flow::kSubmitted) return FlowState::Submitted;
    if (value == db::flow::kApproved) return FlowState::Approved;
    if (value == db::flow::kDisapproved) return FlowState::Disapproved;
    return FlowState::NotSubmitted;
}

}  // namespace

std::optional<PlanState> ReadPlanState(suite::Connection& conn, const suite::Param& id) {
    suite::Recordset head = conn.Query(
        "select ccode, cperf, iverifystate, iswfcontrolled, ireturncount, chandler, ccloser"
        " from qv_MaterialAppVouch where id = ?",
        {id});
    // Existence has to be settled on the header: the count below yields a row of zeros even for an
    // id that has no plan.
    if (head.Eof()) return std::nullopt;
    PlanState s;
    s.code = head.Text("ccode");
    s.quantitiesApproved = Filled(head, "cperf");
    s.flow = FlowOf(StoredWhole(head, "iverifystate", kStateWhat));
    s.workflowControlled = StoredWhole(head, "iswfcontrolled", kControlledWhat) == db::flow::kControlled;
    s.returns = static_cast<int>(StoredWhole(head, "ireturncount", kReturnsWhat));
    s.verified = Filled(head, "chandler");
    s.closed = Filled(head, "ccloser");

    // Without a group by, this gives exactly one row. For a plan with no lines the sums are null,
    // which the outer coalesce turns into 0. Each line is tested by itself, so issued quantities
    // of 5 and -5 count as two lines and do not cancel out. Rounding to six places makes a
    // remainder such as 0.0000004 count as zero.
    suite::Recordset lines = conn.Query(
        "select count(*) as n,"
        " coalesce(sum(case when length(trim(coalesce(cbcloser, ''))) > 0 then 1 else 0 end), 0) as closed,"
        " coalesce(sum(case when length(trim(coalesce(cpcode, ''))) > 0 then 1 else 0 end), 0) as balanced,"
        " coalesce(sum(case when round(coalesce(fkoutquantity, 0), 6) <> 0 then 1 else 0 end), 0) as requested,"
        " coalesce(sum(case when round(coalesce(foutquantity, 0), 6) <> 0 then 1 else 0 end), 0) as issued"
        " from qv_MaterialAppVouchs where id = ?",
        {id});
    // The fields are read by position, so this order must follow the select list above.
    s.lines = static_cast<int>(lines.Field(0).Int());
    s.closedLines = static_cast<int>(lines.Field(1).Int());
    s.balanced = lines.Field(2).Int() > 0;
    s.requested = lines.Field(3).Int() > 0;
    s.issued = lines.Field(4).Int() > 0;
    // Requisitions of the stock module name the plan they came from by its code.
    if (!s.requested && !entry::Trim(s.code).empty()) {
        // Runs only when no line carries a requested quantity. A blank code is kept out because it
        // could match requisition lines whose cdefine29 is blank as well.
        auto made = conn.Scalar("select count(*) from MaterialAppVouchs where cdefine29 = ?", {s.code});
        s.requested = made && made->Int() > 0;
    }
    return s;
}

// Applies the rules of ReadPlanState to the control's texts without touching the database, so the
// answer is as old as the last load. Changes are decided on the stored state instead.
PlanState StateOfShown(const suite::VoucherControl& ctl) {
    PlanState s;
    s.code = ctl.headerText("ccode");
    s.quantitiesApproved = Filled(ctl.headerText("cperf"));
    s.flow = FlowOf(StoredWhole(ctl.headerText("iverifystate"), kStateWhat));
    s.workflowControlled = StoredWhole(ctl.headerText("iswfcontrolled"), kControlledWhat) == db::flow::kControlled;
    s.returns = static_cast<int>(StoredWhole(ctl.headerText("ireturncount"), kReturnsWhat));
    s.verified = Filled(ctl.headerText("chandler"));
    s.closed = Filled(ctl.headerText("ccloser"));
    s.lines = ctl.BodyRowCount();
    // Body rows count from 1. The flags are only ever raised, so one line is enough to set them,
    // yet both quantities are still parsed on each line, and malformed text on the last one
    // refuses the whole reading.
    for (int line = 1; line <= s.lines; ++line) {
        if (Filled(ctl.bodyText(line, "cbcloser"))) ++s.closedLines;
        if (Filled(ctl.bodyText(line, "cpcode"))) s.balanced = true;
        if (NonZero(ctl.bodyText(line, "fkoutquantity"), "累计申请数量")) s.requested = true;
        if (NonZero(ctl.bodyText(line, "foutquantity"), "累计出库数量")) s.issued = true;
    }
    return s;
}

// The order of the tests is the rule: the first match wins and the furthest stage stands first. A
// verified plan with one issued line reads 已出库, not 已审核. An approved flow has no word of its own
// here and falls through to 已批复 or 录入.
std::string StateWords(const PlanState& s) {
    if (s.closed) return "已关闭";
    if (s.issued) return "已出库";
    if (s.requested) return "已领料申请";
    if (s.balanced) return "已平衡生单";
    if (s.verified) return "已审核";
    if (s.flow == FlowState::Disapproved) return "审批未通过";
    if (s.Returned()) return "已退回";
    if (s.InApproval()) return "审批中";
    if (s.quantitiesApproved) return "已批复";
    return "录入";
}

// Compares trimmed text and refuses nothing: a state matching none of the three codes reads 未提交. A
// submitted plan with "2" returns gives 已退回, with "0" or an empty count 审批中.
std::string FlowWords(const std::string& iverifystate, const std::string& ireturncount) {
    const std::string state = entry::Trim(iverifystate), returns = entry::Trim(ireturncount);
    if (db::flow::Is(state, db::flow::kSubmitted))
        return !returns.empty() && returns != "0" ? "已退回" : "审批中";
    if (db::flow::Is(state, db::flow::kApproved)) return "审批通过";
    if (db::flow::Is(state, db::flow::kDisapproved)) return "审批未通过";
    return "未提交";
}

// Both arguments are pasted into the statement as they stand, so they must be column expressions
// from the code, never user input. A null state fails each comparison and ends in the else branch;
// a null count is taken as 0. Change the words here and in FlowWords together, or lists will
// differ by how they are read.
std::string FlowWordsSql(const std::string& iverifystate, const std::string& ireturncount) {
    using db::flow::Text;
    return "case when " + iverifystate + " = " + Text(db::flow::kSubmitted) + " then case when coalesce(" + ireturncount +
           ", 0) <> 0 then '已退回' else '审批中' end when " + iverifystate + " = " + Text(db::flow::kApproved) +
           " then '审批通过' when " + iverifystate + " = " + Text(db::flow::kDisapproved) +
           " then '审批未通过' else '未提交' end";
}

}  // namespace plan
