#include "db/open_supply.h"

#include <cstdio>
#include <unordered_set>

#include "db/procedures_balance.h"

namespace db {
namespace {

// The page cache of the connection that reads the lines once, in order.
constexpr const char* kScanCache = "PRAGMA cache_size=-2000;";

// The engine's NOCASE: ASCII letters folded, into `out`.
const std::string& FoldedCode(std::string_view code, std::string& out) {
    out.assign(code);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The engine's sum(): whole numbers added exactly, in doubles once a value is not whole; a
// whole sum that overflows fails as the engine's does.
void Add(OpenSupply::Sum& sum, const suite::SqlRow& row, int column) {
    if (row.Kind(column) == suite::FieldValue::Kind::Null) return;
    if (row.Kind(column) != suite::FieldValue::Kind::Integer) {
        sum.approximate += row.Real(column);
        sum.inexact = true;
        return;
    }
    const long long v = row.Int(column);
    sum.approximate += static_cast<double>(v);
    if (!sum.inexact && __builtin_add_overflow(sum.whole, v, &sum.whole))
        throw suite::DbError(1, "integer overflow");
}

// Every item's open supply, in one pass over the open lines.
OpenSupply::Sums SumOpenLines(suite::Connection& conn) {
    OpenSupply::Sums sums;
    std::string key;
    conn.ReadRows(OpenSupplyLines(), {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == suite::FieldValue::Kind::Null) return;
        auto [at, added] = sums.try_emplace(FoldedCode(row.Text(0), key));
        if (added) at->second.code.assign(row.Text(0));
        Add(at->second, row, 1);
    });
    return sums;
}

}  // namespace

OpenSupply::OpenSupply(suite::Connection& conn, bool aside) : conn_(conn) {
    if (!aside || conn.GetDialect() == suite::Dialect::Server || conn.ConnectionString().empty()) return;
    aside_ = std::async(std::launch::async, [text = conn.ConnectionString()] {
        suite::Connection reader;
        reader.Open(text);
        reader.ExecuteScript(kScanCache);
        return SumOpenLines(reader);
    });
}

OpenSupply::~OpenSupply() {
    if (aside_.valid()) aside_.wait();
}

std::string OpenSupply::Prepare(const std::string& itemsQuery) {
    if (conn_.GetDialect() == suite::Dialect::Server) return OpenSupplyPerItem(itemsQuery);
    const Sums sums = aside_.valid() ? aside_.get() : SumOpenLines(conn_);

    std::unordered_set<std::string> items;
    std::string key;
    if (!itemsQuery.empty())
        conn_.ReadRows(itemsQuery, {}, nullptr, [&](const suite::SqlRow& row) {
            if (row.Kind(0) != suite::FieldValue::Kind::Null) items.insert(FoldedCode(row.Text(0), key));
        });
    conn_.ExecuteScript(
        "create temp table if not exists qv_balance_supply (cinvcode varchar collate nocase primary key, iwrkquantity);"
        "delete from temp.qv_balance_supply;");
    char exact[32];
    for (const auto& [folded, sum] : sums) {
        if (!itemsQuery.empty() && !items.count(folded)) continue;
        if (!sum.inexact) {
            conn_.Execute("insert into temp.qv_balance_supply values (?, ?)", {sum.code, sum.whole});
            continue;
        }
        // Seventeen digits give the double back unchanged.
        std::snprintf(exact, sizeof exact, "%.17g", sum.approximate);
        conn_.Execute("insert into temp.qv_balance_supply values (?, cast(? as real))", {sum.code, std::string(exact)});
    }
    return "select cinvcode, iwrkquantity from temp.qv_balance_supply";
}

}  // namespace db
