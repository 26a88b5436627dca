// Rows that account set-up inserts (internal to src/db; db::InitAccount calls them in order).
#pragma once

#include "suite/db/database.h"

namespace db {
struct PlanLineColumn;
}

namespace db::setup_detail {

// What every account needs: options, the row-version seed, the accounting
// periods of `year`, the suite version, the set-up marker 'KY12', the user "demo", numbering
// rules, filter definitions and the suite dictionaries the module's pickers read.
void InsertAccountRows(suite::Connection& conn, const std::string& accId, int year);

// Cards, templates and template items of the cards the module opens.
void InsertCardTemplates(suite::Connection& conn);
// A plan line column added after the first version, as the last item of the card "7201" and of
// its display template.
void AppendPlanLineCardItem(suite::Connection& conn, const PlanLineColumn& column);

// A small company to work with: departments, persons, warehouses, classes, units, items,
// stock, requirement types, indicators and mappings, expense departments (demo_company.cpp).
void InsertDemoCompany(suite::Connection& conn, int year);
// Two verified work plans of the equipment department with their spare parts (demo_work_plans.cpp).
void InsertDemoWorkPlans(suite::Connection& conn, int year);

// The module's roles, given to users of every account (module_roles.cpp).
constexpr const char* kPlannerRole = "PLANNER";
constexpr const char* kApproverRole = "APPROVER";
constexpr const char* kStockKeeperRole = "STOCKKEEPER";
// The function rights of the three roles.
void InsertModuleRoles(suite::Connection& conn);
// The plan's approval flow (card 7201) of the account's year: defined, not released, no approver.
void DefinePlanFlow(suite::Connection& conn, const std::string& accId, int year);

// The demo's approver of the plan's flow, and the host button of the way back (demo_road.cpp).
void InsertDemoRoad(suite::Connection& conn);

// The approver "wang" and the restricted user "clerk" beside the administrator "demo", with
// department rights on (demo_users.cpp).
void InsertDemoUsers(suite::Connection& conn);

}  // namespace db::setup_detail
