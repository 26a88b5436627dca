// What every account holds before a department adds its own data: the module's three roles with
// their function rights, and the plan's approval flow, defined and not released. A department
// then only registers its users in a role and names the flow's approvers from the console.
#include <string>

#include "db/right_ids.h"
#include "db/setup_rows.h"
#include "suite/host/host_voucher_rights.h"
#include "suite/services/function_rights.h"

namespace db::setup_detail {
namespace {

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

void InsertModuleRoles(suite::Connection& conn) {
    for (const char* right : kApproverFunctions) suite::GrantFunction(conn, kApproverRole, right);
    for (const char* right : kPlannerFunctions) suite::GrantFunction(conn, kPlannerRole, right);
    for (const suite::HostVoucherRights& rights : kStockKeeperDocuments)
        for (const char* right : {rights.open, rights.edit, rights.remove, rights.verify})
            suite::GrantFunction(conn, kStockKeeperRole, right);
}

void DefinePlanFlow(suite::Connection& conn, const std::string& accId, int year) {
    // Released only when the administrator releases it (status 0); its approvers are named by
    // `flow approver`.
    conn.Execute(
        "INSERT INTO q9workflow.Table_WorkFlowRelease (cbizobjectid, cacc_id, cyear, status, PDID, bModifyBizData)"
        " VALUES ('7201', ?, ?, 1, 'PD7201', 0)",
        {accId, std::to_string(year)});
}

}  // namespace db::setup_detail
