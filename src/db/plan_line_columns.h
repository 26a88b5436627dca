// A plan line's columns (qv_MaterialAppVouchs) declared once. The table is made from this list,
// in its order. The first version's columns also stand by name in the two plan line views, the
// card "7201" and the plan list, among the joined names and in the order their readers keep
// (`select *` into work tables, the list's shown columns); a test holds those to this list. A
// column added later is one row here with the version of its upgrade step: the step adds it to
// an older account, and the views, the card and the list append it from here.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace db {

struct PlanLineColumn {
    const char* name;
    const char* type;          // as the table declares it
    int since = 0;             // the account version whose upgrade step adds it; 0: the first
    const char* caption = "";  // the card's and the list's words for an added column
    char cardType = 'T';       // 'T' text, 'N' number, 'D' date, 'B' yes/no
    bool entered = false;      // a person enters it on the card, and the spreadsheet import may fill it
};

using PlanLineColumnList = std::vector<PlanLineColumn>;

const PlanLineColumnList& PlanLineColumns();

// The columns of `columns` added after the first version, in their order.
std::vector<const PlanLineColumn*> AddedPlanLineColumns(const PlanLineColumnList& columns = PlanLineColumns());

// ", s.a, s.b" for the added columns under `alias` ("a, b" names alone when the alias is empty,
// after a leading comma): what the views and the list append after their own columns.
std::string AddedPlanLineSelect(const std::string& alias, const PlanLineColumnList& columns = PlanLineColumns());

// The statement that makes the table.
std::string PlanLineTableSql(const PlanLineColumnList& columns = PlanLineColumns());

// The upgrade step of `version`: its columns added to the table and to the card "7201" and its
// display template, after the items there.
void AddPlanLineColumns(suite::Connection& conn, int version, const PlanLineColumnList& columns = PlanLineColumns());

}  // namespace db
