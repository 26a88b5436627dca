// Reading a plan's state from its stored flags, and saying it in words.
#include "plan/store/plan_state.h"

#include "db/workflow_states.h"
#include "entry/store_support.h"
#include "entry/text.h"

namespace plan {
namespace {

bool Filled(const std::string& text) { return !entry::Trim(text).empty(); }

long long WholeOrZero(const std::string& column);

bool Filled(const suite::Recordset& rs, const std::string& column) { return !entry::Trim(rs.Text(column)).empty(); }

long long WholeOrZero(const suite::Recordset& rs, const std::string& column) { return WholeOrZero(rs.Text(column)); }

long long WholeOrZero(const std::string& value) {
    const std::string text = entry::Trim(value);
    if (text.empty()) return 0;
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;  // not a number the workflow writes: read as never submitted
    }
}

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
    if (head.Eof()) return std::nullopt;
    PlanState s;
    s.code = head.Text("ccode");
    s.quantitiesApproved = Filled(head, "cperf");
    s.flow = FlowOf(WholeOrZero(head, "iverifystate"));
    s.workflowControlled = WholeOrZero(head, "iswfcontrolled") == db::flow::kControlled;
    s.returns = static_cast<int>(WholeOrZero(head, "ireturncount"));
    s.verified = Filled(head, "chandler");
    s.closed = Filled(head, "ccloser");

    suite::Recordset lines = conn.Query(
        "select count(*) as n,"
        " coalesce(sum(case when length(trim(coalesce(cbcloser, ''))) > 0 then 1 else 0 end), 0) as closed,"
        " coalesce(sum(case when length(trim(coalesce(cpcode, ''))) > 0 then 1 else 0 end), 0) as balanced,"
        " coalesce(sum(case when round(coalesce(fkoutquantity, 0), 6) <> 0 then 1 else 0 end), 0) as requested,"
        " coalesce(sum(case when round(coalesce(foutquantity, 0), 6) <> 0 then 1 else 0 end), 0) as issued"
        " from qv_MaterialAppVouchs where id = ?",
        {id});
    s.lines = static_cast<int>(WholeOrZero(lines, "n"));
    s.closedLines = static_cast<int>(WholeOrZero(lines, "closed"));
    s.balanced = WholeOrZero(lines, "balanced") > 0;
    s.requested = WholeOrZero(lines, "requested") > 0;
    s.issued = WholeOrZero(lines, "issued") > 0;
    // Requisitions of the stock module name the plan they came from by its code.
    if (!s.requested && !entry::Trim(s.code).empty()) {
        auto made = conn.Scalar("select count(*) from MaterialAppVouchs where cdefine29 = ?", {s.code});
        s.requested = made && made->Int() > 0;
    }
    return s;
}

PlanState StateOfShown(const suite::VoucherControl& ctl) {
    PlanState s;
    s.code = ctl.headerText("ccode");
    s.quantitiesApproved = Filled(ctl.headerText("cperf"));
    s.flow = FlowOf(WholeOrZero(ctl.headerText("iverifystate")));
    s.workflowControlled = WholeOrZero(ctl.headerText("iswfcontrolled")) == db::flow::kControlled;
    s.returns = static_cast<int>(WholeOrZero(ctl.headerText("ireturncount")));
    s.verified = Filled(ctl.headerText("chandler"));
    s.closed = Filled(ctl.headerText("ccloser"));
    s.lines = ctl.BodyRowCount();
    for (int line = 1; line <= s.lines; ++line) {
        if (Filled(ctl.bodyText(line, "cbcloser"))) ++s.closedLines;
        if (Filled(ctl.bodyText(line, "cpcode"))) s.balanced = true;
        if (!entry::NumberOrZero(ctl.bodyText(line, "fkoutquantity")).IsZero()) s.requested = true;
        if (!entry::NumberOrZero(ctl.bodyText(line, "foutquantity")).IsZero()) s.issued = true;
    }
    return s;
}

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

std::string FlowWords(const std::string& iverifystate, const std::string& ireturncount) {
    const std::string state = entry::Trim(iverifystate), returns = entry::Trim(ireturncount);
    if (db::flow::Is(state, db::flow::kSubmitted))
        return !returns.empty() && returns != "0" ? "已退回" : "审批中";
    if (db::flow::Is(state, db::flow::kApproved)) return "审批通过";
    if (db::flow::Is(state, db::flow::kDisapproved)) return "审批未通过";
    return "未提交";
}

std::string FlowWordsSql(const std::string& iverifystate, const std::string& ireturncount) {
    using db::flow::Text;
    return "case when " + iverifystate + " = " + Text(db::flow::kSubmitted) + " then case when coalesce(" + ireturncount +
           ", 0) <> 0 then '已退回' else '审批中' end when " + iverifystate + " = " + Text(db::flow::kApproved) +
           " then '审批通过' when " + iverifystate + " = " + Text(db::flow::kDisapproved) +
           " then '审批未通过' else '未提交' end";
}

}  // namespace plan
