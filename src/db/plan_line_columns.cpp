/*
 * Keeps the plan line table's columns as one ordered list and builds from it the statement that
 * creates the table, the select fragment for later columns and the upgrade step that adds them. A
 * column's `since` decides its path: 0 puts it in the create statement alone, a higher number also
 * in the fragment and in the step of that version. Names and types go into the SQL unquoted, as
 * the rows spell them.
 */
#include "db/plan_line_columns.h"

#include "db/setup_rows.h"

namespace db {
namespace {

// Entered columns, then the execution columns, then the row version.
const PlanLineColumnList kColumns = {
    {"autoid", "INTEGER NOT NULL PRIMARY KEY"},
    {"id", "INTEGER NOT NULL"},
    {"cinvcode", "VARCHAR COLLATE NOCASE"},
    {"cwhcode", "VARCHAR COLLATE NOCASE"},
    {"iquantity", "NUMERIC"},
    {"cassunit", "VARCHAR COLLATE NOCASE"},
    {"inum", "NUMERIC"},
    {"iinvexchrate", "NUMERIC"},
    {"pfiquantity", "NUMERIC"},
    {"pcost", "NUMERIC"},
    {"pprice", "NUMERIC"},
    {"tcost", "NUMERIC"},
    {"tprice", "NUMERIC"},
    {"dduedate", "DATE"},
    {"cbatch", "VARCHAR"},
    {"dmadedate", "DATE"},
    {"dvdate", "DATE"},
    {"cmassunit", "INTEGER"},
    {"imassdate", "INTEGER"},
    {"citem_class", "VARCHAR COLLATE NOCASE"},
    {"citemcname", "VARCHAR"},
    {"citemcode", "VARCHAR COLLATE NOCASE"},
    {"cname", "VARCHAR"},
    {"cfree1", "VARCHAR"},
    {"cfree2", "VARCHAR"},
    {"cfree3", "VARCHAR"},
    {"cfree4", "VARCHAR"},
    {"cfree5", "VARCHAR"},
    {"cfree6", "VARCHAR"},
    {"cfree7", "VARCHAR"},
    {"cfree8", "VARCHAR"},
    {"cfree9", "VARCHAR"},
    {"cfree10", "VARCHAR"},
    {"cdefine22", "TEXT"},
    {"cdefine23", "TEXT"},
    {"cdefine24", "TEXT"},
    {"cdefine25", "TEXT"},
    {"cdefine26", "NUMERIC"},
    {"cdefine27", "NUMERIC"},
    {"cdefine28", "TEXT"},
    {"cdefine29", "TEXT"},
    {"cdefine30", "TEXT"},
    {"cdefine31", "TEXT"},
    {"cdefine32", "TEXT"},
    {"cdefine33", "TEXT"},
    {"cdefine34", "NUMERIC"},
    {"cdefine35", "NUMERIC"},
    {"cdefine36", "DATE"},
    {"cdefine37", "DATE"},
    {"icurreq", "NUMERIC"},
    {"cbcloser", "VARCHAR"},
    {"cpcode", "VARCHAR COLLATE NOCASE"},
    {"cpautoid", "INTEGER"},
    {"cmakevouchperson", "VARCHAR"},
    {"cmakevouchdate", "DATETIME"},
    {"ctwhcode", "VARCHAR(200)"},
    {"iusecurrent", "NUMERIC"},
    {"fkoutquantity", "NUMERIC"},
    {"fkoutnum", "NUMERIC"},
    {"foutquantity", "NUMERIC"},
    {"foutnum", "NUMERIC"},
    {"doutdate", "DATE"},
    {"cplancode", "VARCHAR COLLATE NOCASE"},
    {"cplanautoid", "INTEGER"},
    {"bhxts", "INTEGER"},
};

}  // namespace

const PlanLineColumnList& PlanLineColumns() { return kColumns; }

// The pointers reach into `columns`, so that list must outlive the result. Where every row leaves
// `since` at 0, as in kColumns, the result is empty and the functions built on it add nothing.
std::vector<const PlanLineColumn*> AddedPlanLineColumns(const PlanLineColumnList& columns) {
    std::vector<const PlanLineColumn*> added;
    for (const PlanLineColumn& c : columns)
        if (c.since > 0) added.push_back(&c);
    return added;
}

// An added column x gives ", s.x" under the alias s and ", x" without one; with no added column
// the string is empty, so it can follow a select list as it is.
std::string AddedPlanLineSelect(const std::string& alias, const PlanLineColumnList& columns) {
    std::string select;
    for (const PlanLineColumn* c : AddedPlanLineColumns(columns))
        select += ", " + (alias.empty() ? std::string() : alias + ".") + c->name;
    return select;
}

std::string PlanLineTableSql(const PlanLineColumnList& columns) {
    std::string sql = "CREATE TABLE qv_MaterialAppVouchs (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += std::string(i ? "," : "") + "\n    " + columns[i].name + " " + columns[i].type;
    return sql + "\n);";
}

void AddPlanLineColumns(suite::Connection& conn, int version, const PlanLineColumnList& columns) {
    for (const PlanLineColumn* c : AddedPlanLineColumns(columns)) {
        // Only the exact version matches: a later step would otherwise add the column again, and
        // ALTER TABLE fails on a column already there.
        if (c->since != version) continue;
        // The type is the one a new table declares, so a NOT NULL column needs a default to be
        // added to a table with rows.
        conn.ExecuteScript(std::string("ALTER TABLE qv_MaterialAppVouchs ADD COLUMN ") + c->name + " " + c->type);
        setup_detail::AppendPlanLineCardItem(conn, *c);
    }
}

}  // namespace db
