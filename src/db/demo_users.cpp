// The demo company's users beside the administrator: the approver "wang" (王强 of 设备部), who
// approves plans through the workflow and may look at plans, and "clerk" (李娜 of 装配车间, 0102): a
// department planner who may write plans and quotas of her own department only, and may not
// verify, close, balance or change options and base data. With department rights on (option 7241)
// the restriction is felt. The stock keeper "zhao" (赵敏 of 采购部) keeps the stock and
// purchasing documents and has nothing to do with plans.
#include "db/option_registry.h"
#include "db/right_ids.h"
#include "db/setup_rows.h"
#include "suite/services/data_rights.h"
#include "suite/services/function_rights.h"
#include "suite/host/host_voucher_rights.h"

namespace db::setup_detail {
namespace {

constexpr const char* kPlannerRole = "PLANNER";
constexpr const char* kApproverRole = "APPROVER";
constexpr const char* kStockKeeperRole = "STOCKKEEPER";

// Plan window (open, add, edit, delete, approve quantities, locate and the workflow views), plan
// list without its batch commands, tracking, quota voucher and quota list.
constexpr const char* kPlannerFunctions[] = {
    right::kPlan,        right::kPlanAdd,       right::kPlanEdit,     right::kPlanDelete, right::kPlanApproveQuantities,
    right::kPlanLocate,  right::kPlanSubmit,    right::kPlanWithdraw, right::kPlanList,   right::kPlanListOccupiedStock,
    right::kTracking,    right::kQuota,         right::kQuotaAdd,     right::kQuotaEdit,  right::kQuotaDelete,
    right::kQuotaVerify, right::kQuotaUnverify, right::kQuotaList,
};

// The approver looks at plans: the plan window, the plan list and tracking.
constexpr const char* kApproverFunctions[] = {right::kPlan, right::kPlanList, right::kTracking};

// The stock keeper: receipts, material requisitions, outbound documents, purchase requisitions
// and orders, every action of each.
constexpr suite::HostVoucherRights kStockKeeperDocuments[] = {
    suite::kPurchaseReceiptRights, suite::kMaterialRequisitionRights, suite::kMaterialOutboundRights,
    suite::kPurchaseRequisitionRights, suite::kPurchaseOrderRights};

}  // namespace

void InsertDemoUsers(suite::Connection& conn) {
    suite::RegisterUser(conn, "wang", "王强", false);
    suite::AssignRole(conn, "wang", kApproverRole);
    for (const char* right : kApproverFunctions) suite::GrantFunction(conn, kApproverRole, right);
    suite::RegisterUser(conn, "clerk", "李娜", false);
    suite::AssignRole(conn, "clerk", kPlannerRole);
    for (const char* right : kPlannerFunctions) suite::GrantFunction(conn, kPlannerRole, right);
    suite::RegisterUser(conn, "zhao", "赵敏", false);
    suite::AssignRole(conn, "zhao", kStockKeeperRole);
    for (const suite::HostVoucherRights& rights : kStockKeeperDocuments)
        for (const char* right : {rights.open, rights.edit, rights.remove, rights.verify})
            suite::GrantFunction(conn, kStockKeeperRole, right);
    conn.Execute("INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('zhao', '006')");
    suite::SetUserRestricted(conn, "clerk", "李娜", true);
    suite::GrantDataRight(conn, "clerk", "Department", "W", "0102");
    conn.Execute("INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('clerk', '002')");
    conn.Execute("UPDATE accinformation SET cvalue = '1' WHERE csysid = ? AND cid = ?",
                 {std::string(sys::kStock), std::string(option::kDepartmentRights)});
}

}  // namespace db::setup_detail
