// The plan a department head prints and hands over: a department of 17 characters with brackets
// in it, a memo of 40, and 120 lines over nine items in nine units, their codes of 10 to 13
// digits, names of 17 characters and models of 40.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace testsupport {

inline const std::string kLongDepartment = "第一机械加工车间（精密零部件二组）";
inline const std::string kLongMemo = "机加车间第四季度设备检修用备件，请按月分批到货并通知领用人签收；逾期请联系计划员";

// Stores an item of this code, name and model, taking the unit, class and costs of the demo item
// `like`.
void StoreItemLike(suite::Connection& db, const std::string& code, const std::string& name, const std::string& model,
                   const std::string& like);

// The codes of the nine items StorePrintingPlan stores.
std::vector<std::string> PrintingItemCodes();

// Stores the nine items, names department "0101" as above and stores plan `id` of 120 lines
// (approved as asked, due 2026-12-20) with the memo, made on 2026-12-01.
void StorePrintingPlan(suite::Connection& db, long long id, const std::string& code);

}  // namespace testsupport
