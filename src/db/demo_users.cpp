// The demo company's users beside the administrator: the approver "wang" (王强 of 设备部), who
// approves plans through the workflow and may look at plans, and "clerk" (李娜 of 装配车间, 0102): a
// department planner who may write plans and quotas of her own department only, and may not
// verify, close, balance or change options and base data. With department rights on (option 7241)
// the restriction is felt. The stock keeper "zhao" (赵敏 of 采购部) keeps the stock and
// purchasing documents and has nothing to do with plans.
#include "db/account_setup.h"
#include "db/option_registry.h"
#include "db/setup_rows.h"
#include "suite/services/data_rights.h"
#include "suite/services/function_rights.h"

namespace db::setup_detail {
namespace {

// Each user with the role he plays, as `init` names them.
struct DemoUser {
    const char* id;
    const char* name;
    const char* role;
    const char* plays;
};
constexpr DemoUser kDemoUsers[] = {
    {"wang", "王强", kApproverRole, "审批人"},
    {"clerk", "李娜", kPlannerRole, "装配车间计划员"},
    {"zhao", "赵敏", kStockKeeperRole, "采购部库管员"},
};

}  // namespace

void InsertDemoUsers(suite::Connection& conn) {
    for (const DemoUser& user : kDemoUsers) {
        suite::RegisterUser(conn, user.id, user.name, false);
        suite::AssignRole(conn, user.id, user.role);
    }
    conn.Execute("INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('zhao', '006')");
    suite::SetUserRestricted(conn, "clerk", "李娜", true);
    suite::GrantDataRight(conn, "clerk", "Department", "W", "0102");
    conn.Execute("INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('clerk', '002')");
    conn.Execute("UPDATE accinformation SET cvalue = '1' WHERE csysid = ? AND cid = ?",
                 {std::string(sys::kStock), std::string(option::kDepartmentRights)});
}

}  // namespace db::setup_detail

namespace db {

std::string DemoUsersText() {
    std::string text = "用户 demo (演示用户, 管理员)";
    for (const setup_detail::DemoUser& user : setup_detail::kDemoUsers)
        text += std::string(", ") + user.id + " (" + user.name + ", " + user.plays + ")";
    return text;
}

}  // namespace db
