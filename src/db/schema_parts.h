// The module's schema by area (internal to src/db). Each function runs its statements on the
// connection; CreateModuleSchema (schema_module.cpp) calls them in order. Object names are the
// ones the module's statements use; column order is kept where legacy inserts rely on it.
#pragma once

#include "suite/db/database.h"

namespace db::schema_detail {

void CreatePlanTables(suite::Connection& conn);
void CreateBaseDataTables(suite::Connection& conn);   // requirement types, indicators, quotas, ...
void CreateWorkTables(suite::Connection& conn);
void CreateRowVersionTriggers(suite::Connection& conn);
void CreateModuleViews(suite::Connection& conn);
void CreateItemMappingObjects(suite::Connection& conn);  // items mapped to indicators, apart from classes

}  // namespace db::schema_detail
