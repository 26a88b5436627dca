// The module's function rights (the suite's right ids, granted to users in the system database):
// one a window, claimed when its menu opens it, and one a command where a command is guarded.
#pragma once

namespace db::right {

// Options and base data.
inline constexpr const char* kOptions = "ST0901";
inline constexpr const char* kRequirementTypes = "ST0902";
inline constexpr const char* kExpenseDepartments = "ST0906";
inline constexpr const char* kIndicators = "ST090700";
inline constexpr const char* kIndicatorAdd = "ST090701";
inline constexpr const char* kIndicatorEdit = "ST090702";
inline constexpr const char* kIndicatorDelete = "ST090703";
inline constexpr const char* kIndicatorClasses = "ST090800";
inline constexpr const char* kIndicatorClassAdd = "ST090801";
inline constexpr const char* kIndicatorClassEdit = "ST090802";
inline constexpr const char* kIndicatorClassDelete = "ST090803";
inline constexpr const char* kWarehouseDepartments = "ST091900";
inline constexpr const char* kWarehouseDepartmentAdd = "ST091901";
inline constexpr const char* kWarehouseDepartmentEdit = "ST091902";
inline constexpr const char* kWarehouseDepartmentDelete = "ST091903";

// Expense quotas: the voucher window and its commands, the list.
inline constexpr const char* kQuota = "ST090900";
inline constexpr const char* kQuotaAdd = "ST090901";
inline constexpr const char* kQuotaEdit = "ST090902";
inline constexpr const char* kQuotaDelete = "ST090903";
inline constexpr const char* kQuotaVerify = "ST090904";
inline constexpr const char* kQuotaUnverify = "ST090905";
inline constexpr const char* kQuotaList = "ST0910";

// The plan window and its commands.
inline constexpr const char* kPlan = "ST093300";
inline constexpr const char* kPlanAdd = "ST093301";
inline constexpr const char* kPlanEdit = "ST093302";
inline constexpr const char* kPlanDelete = "ST093303";
inline constexpr const char* kPlanApproveQuantities = "ST093304";
inline constexpr const char* kPlanVerify = "ST093305";
inline constexpr const char* kPlanUnverify = "ST093306";
inline constexpr const char* kPlanCloseOpen = "ST093307";
inline constexpr const char* kPlanLocate = "ST093308";
inline constexpr const char* kPlanSubmit = "ST093309";
inline constexpr const char* kPlanWithdraw = "ST093310";

// The plan list and its batch commands.
inline constexpr const char* kPlanList = "ST093400";
inline constexpr const char* kPlanListVerify = "ST093401";
inline constexpr const char* kPlanListUnverify = "ST093402";
inline constexpr const char* kPlanListRestore = "ST093403";
inline constexpr const char* kPlanListOccupiedStock = "ST093404";

// The balance: the window, its filter, the generation and the edit of planned quantities. Every
// right of the balance begins with kBalanceFamily (the options refuse edits while one is held).
inline constexpr const char* kBalanceFamily = "ST0935";
inline constexpr const char* kBalance = "ST093500";
inline constexpr const char* kBalanceFilter = "ST093501";
inline constexpr const char* kBalanceGenerate = "ST093502";
inline constexpr const char* kBalanceEdit = "ST093503";

inline constexpr const char* kTracking = "ST093601";

// The other modules' windows that the plan window and the tracking open on a linked document:
// the right each portal command line names.
inline constexpr const char* kOpenPurchaseRequisition = "PU04100101";
inline constexpr const char* kOpenPurchaseOrder = "PU0301";
inline constexpr const char* kOpenArrival = "PU04200101";
inline constexpr const char* kOpenPurchaseReceipt = "ASM0101";
inline constexpr const char* kOpenMaterialRequisition = "ST011901";
inline constexpr const char* kOpenMaterialOutbound = "ASM0401";
inline constexpr const char* kOpenWorkPlan = "EQ00305";

}  // namespace db::right
