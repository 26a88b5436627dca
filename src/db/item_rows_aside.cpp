#include "db/item_rows_aside.h"

#include <cmath>
#include <cstdio>

namespace db {
namespace {

// Rows written by one statement: a statement per row costs more than the reading saves.
constexpr size_t kRowsPerInsert = 200;

suite::Param Bound(const ItemRowsAside::Value& value) {
    if (auto n = std::get_if<long long>(&value)) return *n;
    if (auto s = std::get_if<std::string>(&value)) return *s;
    const double* d = std::get_if<double>(&value);
    if (!d) return suite::Null{};
    // What a NUMERIC column makes of a whole double in the 64-bit range.
    if (std::trunc(*d) == *d && *d > -9.2233720368547758e18 && *d < 9.2233720368547758e18)
        return static_cast<long long>(*d);
    if (std::isinf(*d)) return std::string(*d > 0 ? "9e999" : "-9e999");
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.17g", *d);  // seventeen digits give the double back unchanged
    return std::string(digits);
}

ItemRowsAside::Rows ReadValues(suite::Connection& conn, const std::string& select) {
    ItemRowsAside::Rows rows;
    conn.ReadRows(select, {}, nullptr, [&](const suite::SqlRow& row) {
        auto& values = rows.emplace_back(row.Size());
        for (int i = 0; i < row.Size(); ++i) switch (row.Kind(i)) {
                case suite::FieldValue::Kind::Null: break;
                case suite::FieldValue::Kind::Integer: values[i] = row.Int(i); break;
                case suite::FieldValue::Kind::Real: values[i] = row.Real(i); break;
                default: values[i] = std::string(row.Text(i));
            }
    });
    return rows;
}

}  // namespace

const std::string& FoldedCode(std::string_view code, std::string& out) {
    out.assign(code);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::unordered_set<std::string> FoldedItems(suite::Connection& conn, const std::string& itemsQuery) {
    std::unordered_set<std::string> items;
    std::string key;
    conn.ReadRows(itemsQuery, {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) != suite::FieldValue::Kind::Null) items.insert(FoldedCode(row.Text(0), key));
    });
    return items;
}

bool ItemRowsAside::Possible(const suite::Connection& conn, bool callerTransaction) {
    return !callerTransaction && conn.GetDialect() == suite::Dialect::Embedded && !conn.ConnectionString().empty();
}

ItemRowsAside::ItemRowsAside(suite::Connection& conn, bool callerTransaction, const std::string& select)
    : conn_(conn) {
    if (!Possible(conn, callerTransaction)) return;
    read_.emplace(conn.ConnectionString(), [select](suite::Connection& reader) { return ReadValues(reader, select); });
}

void ItemRowsAside::Write(const std::string& insert, const suite::Params& leading, const std::string& itemsQuery) {
    const std::unordered_set<std::string> items = FoldedItems(conn_, itemsQuery);
    const Rows rows = read_->Take(conn_);
    std::string sql, key;
    suite::Params params;
    size_t count = 0;
    auto flush = [&] {
        if (count == 0) return;
        conn_.Execute(insert + " values " + sql, params);
        sql.clear();
        params.clear();
        count = 0;
    };
    for (const auto& row : rows) {
        const std::string* code = std::get_if<std::string>(&row.front());
        if (!code || !items.count(FoldedCode(*code, key))) continue;
        std::string placeholders(count ? ", (" : "(");
        for (size_t i = 0; i < leading.size() + row.size(); ++i) placeholders += i ? ", ?" : "?";
        sql += placeholders + ")";
        params.insert(params.end(), leading.begin(), leading.end());
        for (const Value& value : row) params.push_back(Bound(value));
        if (++count == kRowsPerInsert) flush();
    }
    flush();
}

}  // namespace db
