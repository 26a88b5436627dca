// The plan list's lines (the view qv_kcmaterialapplist) as the source of a statement that reads
// only the plan lines' and their headers' own columns. The engine of a file account keeps a
// left join whose columns nobody reads when another join refers to it (the unit's join refers to
// the item's), so a selection through the view joins every line to the item table for nothing.
#pragma once

#include <string>
#include <vector>

namespace db {

// "(select ...)" of the view's own columns, from the lines and their headers alone, under the
// view's names, where `sql` names none of the columns the view takes from joined tables (a word
// spelled like one of them anywhere in it counts); otherwise the view itself. Either gives the
// same lines and the same values of the columns `sql` reads.
std::string PlanListLinesFor(const std::string& sql);

// The name of the line's no-purchase code as stored ("bsuscess" in any case, a requisition's code,
// empty or null), which the view's `cpcode` shows as text: a test of it reads no folded copy.
inline constexpr const char* kStoredNoPurchaseCode = "line_cpcode";

// As PlanListLinesFor, always "(select ...)", each line also with kStoredNoPurchaseCode.
std::string PlanListLinesWithStoredCodeFor(const std::string& sql);

// "(select ...)" of the view's own columns, from the lines and their headers alone, under the
// view's names, whatever a statement reads.
std::string PlanListOwnColumns();

// The names of the view's columns taken from joined tables (department, person, item, units,
// warehouse, requirement type), in lower case.
const std::vector<std::string>& PlanListJoinedNames();

}  // namespace db
