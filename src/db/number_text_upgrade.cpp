/*
 * Goes through a file account's tables one at a time, picks the number columns by their declared
 * type and settles each value in them that is held as text. StoreNumberTexts lists the tables;
 * ScanTable reads the rows concerned, updates them by rowid and gathers what it did per column in
 * ColumnFindings. The findings become sentences only once a table is read through, and all tables
 * append to one list, so the report follows the order of the table names.
 */
#include "db/number_text_upgrade.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "db/stored_number_texts.h"
#include "suite/base/typed_number.h"
#include "suite/db/typed_value.h"

namespace db {
namespace {

// A sentence names this many rows of a column; the rest are counted.
constexpr size_t kNamedRows = 20;

// Refilled by every summary from the plans: what they hold now is no one's figure.
const std::set<std::string> kWorkTables = {"qv_current", "qv_matter", "qv_tempin", "qv_tempout", "qv_datatemp"};

// The cast to unsigned char is needed: tolower is undefined for a negative char, as a byte of a
// non-ASCII name may be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A declared type of numbers, as the file engine gives it number affinity; dates and flags are
// none, though the engine keeps them so too.
bool NumberDeclared(const std::string& declared) {
    // Matched by substring, so "DECIMAL(18,4)" counts through "dec", while "datetime" holds none
    // of the parts.
    const std::string type = Lower(declared);
    for (const char* part : {"int", "num", "dec", "real", "floa", "doub", "money"})
        if (type.find(part) != std::string::npos) return true;
    return false;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

struct TableColumns {
    std::vector<std::string> numbers;
    std::vector<std::string> keys;  // the primary key's columns, which name a row to a person
};

TableColumns ColumnsOf(suite::Connection& conn, const std::string& table) {
    TableColumns columns;
    // The engine gives pk as the column's position in the primary key from 1, and 0 outside it;
    // ordering by it lists a composite key in key order. A numeric key column lands in both lists.
    suite::Recordset rs = conn.Query("select name, type, pk from pragma_table_info(?) order by pk, cid", {table});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Field("pk").Int() > 0) columns.keys.push_back(rs.Text("name"));
        if (NumberDeclared(rs.Text("type"))) columns.numbers.push_back(rs.Text("name"));
    }
    return columns;
}

struct ColumnFindings {
    std::vector<std::string> named;
    size_t count = 0;
    // The count goes on after the list is full, which is how Text knows that rows were left out.
    void Add(const std::string& one) {
        if (named.size() < kNamedRows) named.push_back(one);
        ++count;
    }
    std::string Text() const {
        std::string out;
        for (const std::string& one : named) out += (out.empty() ? "" : "; ") + one;
        // With 25 rows found, 20 are spelled out and the total of 25 closes the sentence.
        if (count > named.size()) out += "; ……共 " + std::to_string(count) + " 行";
        return out;
    }
};

// Each text value ends in exactly one of three ways: set to NULL, set to its number, or left and
// reported with its fault. Appends to `said` and leaves it alone when the table has no number
// column.
void ScanTable(suite::Connection& conn, const std::string& table, std::vector<std::string>& said) {
    const TableColumns columns = ColumnsOf(conn, table);
    if (columns.numbers.empty()) return;
    // The rowid is read under a name of its own because the updates below address the row by it,
    // whatever its key is.
    std::string select = "select rowid as qv_rowid";
    for (const std::string& key : columns.keys) select += ", " + Quoted(key);
    std::string any;
    for (const std::string& column : columns.numbers) {
        select += ", " + Quoted(column);
        // One condition over all number columns, so a row is read once even if several of them
        // hold texts.
        any += (any.empty() ? "" : " or ") + ("typeof(" + Quoted(column) + ") = 'text'");
    }
    std::map<std::string, ColumnFindings> stored, blank, left;
    suite::Recordset rs = conn.Query(select + " from " + Quoted(table) + " where " + any + " order by rowid");
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (const std::string& key : columns.keys) row += (row.empty() ? "" : " ") + key + " " + rs.Text(key);
        // A table without a primary key has nothing better to name the row by.
        if (row.empty()) row = "rowid " + rs.Text("qv_rowid");
        for (const std::string& column : columns.numbers) {
            const suite::FieldValue& value = rs.Field(column);
            // The row was selected because some number column is text; its other columns may hold
            // numbers or NULL and must not be touched.
            if (value.GetKind() != suite::FieldValue::Kind::Text) continue;
            const std::string& text = value.Text();
            const std::string set = "update " + Quoted(table) + " set " + Quoted(column) + " = ? where rowid = ?";
            // Blanks are taken out before the number rule is asked, so they are reported as
            // emptied and not as faulty.
            if (text.find_first_not_of(" \t") == std::string::npos) {
                // Nothing typed, stored as the program stores it now: the engine compared a blank
                // text as more than any number.
                conn.Execute(set, {suite::Null{}, rs.Field("qv_rowid").Int()});
                blank[column].Add(row);
                continue;
            }
            const std::string fault = suite::NumberFault(text);
            if (!fault.empty()) {
                left[column].Add(row + ": [" + text + "] " + fault);
                continue;
            }
            // Dereferenced without a check: this relies on NumberFault having found nothing wrong
            // with the same text just above.
            const suite::Decimal number = *suite::ParseTypedNumber(text);
            conn.Execute(set, {number, rs.Field("qv_rowid").Int()});
            stored[column].Add(row + ": [" + text + "] → " + number.ToString());
        }
    }
    // Per table the sentences come as converted, blanked, then left unchanged, each group in the
    // order of column names that the map keeps.
    for (const auto& [column, found] : stored)
        said.push_back("以文字存放的数字已改为数字 (" + table + "." + column + ", " + std::to_string(found.count) +
                       " 行): " + found.Text());
    for (const auto& [column, found] : blank)
        said.push_back("数字栏中的空白文字已改为空值 (" + table + "." + column + ", " + std::to_string(found.count) +
                       " 行): " + found.Text());
    for (const auto& [column, found] : left)
        said.push_back("数字栏中不是数字的文字未改动, 请核对改正 (" + table + "." + column + ", " +
                       std::to_string(found.count) + " 行): " + found.Text());
}

}  // namespace

std::vector<std::string> StoreNumberTexts(suite::Connection& conn) {
    std::vector<std::string> said;
    if (!NumbersMayBeTexts(conn)) return said;
    // The catalogue, the columns' declared types and the values' storage classes are the file engine's.
    const suite::FileEngineStatements catalogue(conn);
    std::vector<std::string> tables;
    // An underscore in LIKE matches any character, so it is escaped to leave out only names that
    // really begin with "sqlite_", the engine's own tables.
    suite::Recordset rs = conn.Query("select name from sqlite_master where type = 'table'"
                                     " and name not like 'sqlite\\_%' escape '\\' order by name");
    // Compared in lower case because kWorkTables is spelled so, but kept as the catalogue spells
    // it. The list is complete before the first table is changed.
    for (; !rs.Eof(); rs.MoveNext())
        if (!kWorkTables.count(Lower(rs.Text("name")))) tables.push_back(rs.Text("name"));
    for (const std::string& table : tables) ScanTable(conn, table, said);
    return said;
}

}  // namespace db
