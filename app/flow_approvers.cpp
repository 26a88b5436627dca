// Naming the approvers of a card's approval flow from the console: the flow's approver rows hold
// persons, so each user is taken to the person he is, and a department's IT never writes the
// workflow database itself.
#include <vector>

#include "app/approver.h"
#include "suite/base/error.h"
#include "suite/services/function_rights.h"

namespace app {
namespace {

// One approver as resolved from a user. Only the person is stored in the flow; user and name serve
// the messages.
struct Approver {
    std::string user;
    std::string name;
    std::string person;
};

void Tell(Station& station, const std::string& text) {
    station.Ui().MessageBox(text, "提示", suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

// Joins the approvers with ", ", each as user (name, 人员 person); an empty list gives an empty
// text.
std::string Names(const std::vector<Approver>& approvers) {
    std::string text;
    for (const Approver& a : approvers)
        text += (text.empty() ? "" : ", ") + a.user + " (" + a.name + ", 人员 " + a.person + ")";
    return text;
}

// The flow's approvers now, by the users who are their persons.
std::vector<Approver> CurrentApprovers(suite::Connection& conn, const std::string& pdid) {
    // The left joins keep an approver row whose person has no user, with user and name then empty.
    // A person linked to two users comes back as two entries.
    std::vector<Approver> approvers;
    suite::Recordset rows = conn.Query(
        "select coalesce(u.cuser_id, ''), coalesce(k.cuser_name, ''), a.cpsn_num from q9workflow.WF_FlowApprover a"
        " left join UserHRPersonContro u on u.cpsn_num = a.cpsn_num"
        " left join hxsystem.ky_user k on k.cuser_id = u.cuser_id where a.PDID = ? order by a.cpsn_num, u.cuser_id",
        {pdid});
    for (const auto& row : rows.Rows()) approvers.push_back({row[0].Text(), row[1].Text(), row[2].Text()});
    return approvers;
}

// Each typed user as an approver, or the refusal of the first that cannot be one.
std::vector<Approver> TypedApprovers(suite::Connection& conn, const std::vector<std::string>& users,
                                     std::string& refusal) {
    // All or nothing: the first user that cannot be taken fills the refusal and discards those
    // already resolved. The caller must therefore test the refusal, not the returned list.
    std::vector<Approver> approvers;
    for (const std::string& typed : users) {
        std::optional<suite::RegisteredUser> user = suite::FindRegisteredUser(conn, typed);
        if (!user) {
            refusal = "用户不存在: " + typed;
            return {};
        }
        // Looks up by the id of the registered user that was found, not by the text as typed.
        auto person = conn.Scalar("select cpsn_num from UserHRPersonContro where cuser_id = ?", {user->id});
        // A missing link row and a link row with an empty person are refused alike, so no empty
        // person reaches the flow.
        if (!person || person->Text().empty()) {
            refusal = "用户 " + user->id + " (" + user->name +
                      ") 没有对应的人员: 审批任务归人员, 请先在 UserHRPersonContro 中登记他是哪位人员";
            return {};
        }
        // Approval belongs to persons, so two users linked to one person give one row. If A and B
        // are both person P, typing A B keeps only A, in the list and in the message.
        bool named = false;
        for (const Approver& a : approvers) named = named || a.person == person->Text();
        if (!named) approvers.push_back({user->id, user->name, person->Text()});
    }
    return approvers;
}

}  // namespace

// Without users this lists the approvers; with users it replaces them as a whole. Missing rights
// and refused users are told in a message box and the call returns normally, while a card without
// a flow throws.
void NameFlowApprovers(Station& station, const std::string& card, const std::vector<std::string>& users) {
    auto conn = suite::OpenConnection(station.Config().connectionText);
    const suite::SessionConfig& c = station.Config();
    // Checked before anything is looked up, so listing the approvers needs an administrator too.
    if (!suite::IsAdministrator(*conn, c.userId)) return Tell(station, "操作员无此功能权限!");
    // The flow is found by card, account and year together, so another year's flow for the same
    // card is left alone.
    auto pdid = conn->Scalar(
        "select PDID from q9workflow.Table_WorkFlowRelease where cbizobjectid = ? and cacc_id = ? and cyear = ? limit 1",
        {card, c.accountId, c.year});
    if (!pdid) throw suite::Error(-1, "账套没有定义审批流程: " + card);
    if (users.empty()) {
        std::vector<Approver> now = CurrentApprovers(*conn, pdid->Text());
        return Tell(station, now.empty() ? "审批流程 " + card + " 还没有审批人: flow approver " + card + " 用户…"
                                         : "审批流程 " + card + " 的审批人: " + Names(now));
    }
    // Every user is resolved before the transaction begins, so one bad name among several leaves
    // the stored rows as they were.
    std::string refusal;
    std::vector<Approver> approvers = TypedApprovers(*conn, users, refusal);
    if (!refusal.empty()) return Tell(station, refusal + "; 审批人未改");
    conn->BeginTrans();
    // The typed list replaces the old one instead of adding to it: with A and B stored, typing C
    // leaves C alone. Delete and inserts share one transaction, so they take effect together at
    // the commit.
    conn->Execute("delete from q9workflow.WF_FlowApprover where PDID = ?", {pdid->Text()});
    for (const Approver& a : approvers)
        conn->Execute("insert into q9workflow.WF_FlowApprover (PDID, cpsn_num) values (?, ?)", {pdid->Text(), a.person});
    conn->CommitTrans();
    Tell(station, "审批流程 " + card + " 的审批人已设为: " + Names(approvers) + "; 此后提交的计划由其审批");
}

}  // namespace app
