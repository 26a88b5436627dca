// The module's schema by area (internal to src/db). Each function runs its statements on the
// connection; CreateModuleSchema (schema_module.cpp) calls them in order. Object names are the
// ones the module's statements use; column order is kept where legacy inserts rely on it.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace db::schema_detail {

void CreatePlanTables(suite::Connection& conn);
// The plan lines' shares of their requisition lines (qv_pushare), unless the account has it.
void CreateRequisitionShareTable(suite::Connection& conn);
// The last key given of each table whose keys a server account reserves (entry/new_keys.h).
extern const char* const kKeyCounter;
void CreateBaseDataTables(suite::Connection& conn);   // requirement types, indicators, quotas, ...
void CreateWorkTables(suite::Connection& conn);
// A server account's balance work tables indexed by user alone, as CreateWorkTables makes them there
// (an older account's indexes by user and item replaced); nothing on a file account.
void IndexServerWorkTablesByUser(suite::Connection& conn);
// A server account's balance work tables keyed by the user as written, as CreateWorkTables makes
// them there; nothing on a file account.
void KeyServerWorkTablesByPlainUser(suite::Connection& conn);
void CreateRowVersionTriggers(suite::Connection& conn);
void CreateModuleViews(suite::Connection& conn);
void DropModuleViews(suite::Connection& conn);           // those CreateModuleViews makes, when present
std::string PlanListViewScript();                        // the plan list's view, with the added line columns
std::string TrackViewScript();                           // the tracking view (track_view.cpp)
void CreateItemMappingObjects(suite::Connection& conn);  // items mapped to indicators, apart from classes
extern const char* const kItemMappingView;               // their view, made with the other views

}  // namespace db::schema_detail
