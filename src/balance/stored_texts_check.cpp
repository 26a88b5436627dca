/*
 * Collects the numbers held as texts in the plan lines a summary run is about to read, and hands
 * them to db::RefuseStoredTexts. One query picks the lines with at least one such text, and a
 * second look in C++ finds which columns of each line hold it. Both temp tables of the run must be
 * filled beforehand, since the query takes its kept lines and its items from them.
 */
#include "balance/stored_texts_check.h"

#include <string>
#include <vector>

#include "db/stored_number_texts.h"

namespace balance {
namespace {

struct ReadColumn {
    const char* name;
    const char* caption;
};

// What the balance rows take of a kept line, and what the occupied stock takes of a balanced one.
const std::vector<ReadColumn> kKeptColumns = {{"iquantity", "数量"},     {"pfiquantity", "批复数量"},
                                              {"pcost", "计划单价"},     {"pprice", "计划金额"},
                                              {"tcost", "参考单价"},     {"tprice", "参考金额"}};
// pfiquantity must stay first: RefuseRunTexts skips the first entry because kKeptColumns already
// has it.
const std::vector<ReadColumn> kBalancedColumns = {
    {"pfiquantity", "批复数量"}, {"foutquantity", "累计出库数量"}, {"iusecurrent", "占用现存量"}};

std::string AnyText(const std::vector<ReadColumn>& columns) {
    std::string any;
    for (const ReadColumn& column : columns) any += (any.empty() ? "" : " or ") + db::HoldsText(std::string("s.") + column.name);
    return "(" + any + ")";
}

// Both halves of the union use this one list, so their columns match, and the code and position
// must come first for "order by 1, 2".
std::string Selected() {
    std::string out = "h.ccode, " + db::PlanLinePosition("s") + " pos";
    for (const ReadColumn& column : kKeptColumns) out += std::string(", s.") + column.name;
    for (const char* name : {"foutquantity", "iusecurrent"}) out += std::string(", s.") + name;
    return out;
}

}  // namespace

void RefuseRunTexts(suite::Connection& conn) {
    if (!db::NumbersMayBeTexts(conn)) return;
    const suite::FileEngineStatements storageClasses(conn);
    // Kept lines by their keys; balanced lines through the cpcode index, as the occupied stock reads them.
    const std::string sql =
        "select " + Selected() +
        " from temp.qv_balance_lines l join qv_MaterialAppVouchs s on s.autoid = l.autoid"
        " join qv_MaterialAppVouch h on h.id = s.id where " + AnyText(kKeptColumns) +
        " union select " + Selected() +
        " from qv_MaterialAppVouchs s join qv_MaterialAppVouch h on h.id = s.id"
        " where s.cpcode > '' and coalesce(s.cbcloser, '') = ''"
        " and s.cinvcode in (select cinvcode from temp.qv_balance_items) and " + AnyText(kBalancedColumns) +
        " order by 1, 2";
    std::vector<db::StoredNumberText> found;
    // The union merges equal rows, so a line that is both kept and balanced comes once.
    for (suite::Recordset rs = conn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        const std::string row = db::PlanLineName(rs.Text("ccode"), rs.Text("pos"));
        std::vector<ReadColumn> columns = kKeptColumns;
        columns.insert(columns.end(), kBalancedColumns.begin() + 1, kBalancedColumns.end());
        // The query tells only that some column of the line matched, so all eight are tested here,
        // whichever half found it.
        for (const ReadColumn& column : columns) {
            const suite::FieldValue& field = rs.Field(column.name);
            if (field.GetKind() != suite::FieldValue::Kind::Text) continue;
            const std::string text = field.Text();
            // Texts of nothing but spaces and tabs, or empty, are not reported.
            if (text.find_first_not_of(" \t") == std::string::npos) continue;
            found.push_back({row, column.caption, text});
        }
    }
    db::RefuseStoredTexts(found, "进行需求汇总");
}

}  // namespace balance
