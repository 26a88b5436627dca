/*
 * Builds small queries from table and field names given at run time, to test whether rows exist,
 * to see whether a row still carries its timestamp and to step through a table by key. The
 * existence checks all end in RecordExistsAll, which counts the matching rows. Names pass through
 * CheckIdentifier into the SQL text, while values are bound as parameters.
 */
#include "entry/record_checks.h"

#include "entry/sql_builders.h"
#include "entry/text.h"
#include "suite/db/xml_document.h"

namespace entry {
namespace {

// A key that is a whole number is bound as an integer, so "12" becomes 12, while "A01" or "1.5"
// stays text. This decides whether the database compares and orders it as a number or as text.
suite::Param KeyValue(const std::string& text) {
    auto d = suite::Decimal::Parse(text);
    if (d && d->Round(0) == *d) return d->Truncate();
    return text;
}

bool CountAboveZero(suite::Connection& conn, const std::string& sql, const suite::Params& params) {
    auto count = conn.Scalar(sql, params);
    return count && count->Int() > 0;
}

}  // namespace

bool RecordExistsAll(suite::Connection& conn, const std::string& table,
                     const std::vector<std::pair<std::string, std::string>>& fieldValues,
                     const std::string& extraCondition, const suite::Params& extraParams) {
    // The always-true condition lets each pair, and extraCondition after them, start with " and ",
    // even when fieldValues is empty.
    std::string sql = "select count(*) from " + CheckIdentifier(table) + " where 1=1";
    suite::Params params;
    for (const auto& [field, value] : fieldValues) {
        sql += " and " + CheckIdentifier(field) + "=?";
        params.push_back(value);
    }
    sql += extraCondition;
    // The placeholders are filled by position, so these values must follow those of the pairs,
    // just as extraCondition follows them in the text.
    params.insert(params.end(), extraParams.begin(), extraParams.end());
    return CountAboveZero(conn, sql, params);
}

bool RecordExistsOn(suite::Connection& conn, const std::string& value, const std::string& table,
                    const std::string& field, const std::string& extraCondition, const suite::Params& extraParams) {
    return RecordExistsAll(conn, table, {{field, value}}, extraCondition, extraParams);
}

bool RecordExists(Session& session, const std::string& value, const std::string& table, const std::string& field,
                  const std::string& extraCondition, const suite::Params& extraParams) {
    return RecordExistsOn(OpenSharedConnection(session), value, table, field, extraCondition, extraParams);
}

bool IsRowUnchanged(Session& session, long long id, const std::string& timestamp, const std::string& table,
                    const std::string& keyField, const std::string& timestampField) {
    // Only the stored side is trimmed, so the caller must pass the timestamp without blanks around
    // it. A row that has been deleted counts 0 and so reads as changed.
    std::string sql = "select count(*) from " + CheckIdentifier(table) + " where " + CheckIdentifier(keyField) +
                      "=? and trim(CAST(" + CheckIdentifier(timestampField) + " AS VARCHAR(20)))=?";
    return CountAboveZero(OpenSharedConnection(session), sql, {id, timestamp});
}

void BrowseRecord(Session& session, const std::string& keyValue, const std::string& table, const std::string& keyField,
                  pugi::xml_document& out, int direction) {
    const std::string& t = CheckIdentifier(table);
    const std::string& k = CheckIdentifier(keyField);
    std::string sql;
    suite::Params params;
    // The sort runs away from the given key, so the first row is its nearest neighbour: with keys
    // 3, 5 and 9 and the key 5, previous gives 3 and next gives 9. Past either end the result has
    // no rows.
    switch (direction) {
        case BrowseFirst: sql = "select * from " + t + " order by " + k + " asc limit 1"; break;
        case BrowsePrevious: sql = "select * from " + t + " where " + k + "<? order by " + k + " desc limit 1"; break;
        case BrowseNext: sql = "select * from " + t + " where " + k + ">? order by " + k + " asc limit 1"; break;
        case BrowseLast: sql = "select * from " + t + " order by " + k + " desc limit 1"; break;
        case BrowseExact: sql = "select * from " + t + " where " + k + "=?"; break;
        default: throw suite::Error(5, "无效的过程调用或参数");
    }
    // Only these three statements hold a placeholder; first and last ignore keyValue.
    if (direction == BrowsePrevious || direction == BrowseNext || direction == BrowseExact)
        params.push_back(KeyValue(keyValue));
    suite::Recordset rs = OpenSharedConnection(session).Query(sql, params);
    // Cleared only after the query has succeeded, so a failing query leaves the caller's document
    // as it was.
    out.reset();
    suite::SaveRecordset(rs, out);
}

std::string TranslateDbError(const ErrorTexts& texts, const std::string& text) {
    std::string lines;
    // Matches add up, one line for each fragment found, in the order of the table.
    for (const auto& [fragment, shown] : texts)
        if (text.find(fragment) != std::string::npos) lines += shown + "\r\n";
    return lines.empty() ? text : lines;
}

}  // namespace entry
