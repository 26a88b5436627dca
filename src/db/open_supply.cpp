#include "db/open_supply.h"

#include <cstdio>
#include <unordered_map>

#include "db/procedures_balance.h"

namespace db {
namespace {

// The engine's sum(): whole numbers added exactly, in doubles once a value is not whole; a
// whole sum that overflows fails as the engine's does.
struct EngineSum {
    long long whole = 0;
    double approximate = 0;
    bool inexact = false;

    void Add(const suite::SqlRow& row, int column) {
        if (row.Kind(column) == suite::FieldValue::Kind::Null) return;
        if (row.Kind(column) != suite::FieldValue::Kind::Integer) {
            approximate += row.Real(column);
            inexact = true;
            return;
        }
        const long long v = row.Int(column);
        approximate += static_cast<double>(v);
        if (!inexact && __builtin_add_overflow(whole, v, &whole)) throw suite::DbError(1, "integer overflow");
    }
};

// The engine's NOCASE: ASCII letters folded, into `out`.
const std::string& FoldedCode(std::string_view code, std::string& out) {
    out.assign(code);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string PrepareOpenSupply(suite::Connection& conn, const std::string& itemsQuery) {
    if (conn.GetDialect() == suite::Dialect::Server) return OpenSupplyPerItem(itemsQuery);

    struct Item {
        std::string code;  // as its first line writes it: the summary joins it without regard to case
        EngineSum sum;
        bool summed = false;
    };
    // By the folded code; with an item select, its items only, known before the lines are read.
    std::unordered_map<std::string, Item> sums;
    std::string key;
    if (!itemsQuery.empty())
        conn.ReadRows(itemsQuery, {}, nullptr, [&](const suite::SqlRow& row) {
            if (row.Kind(0) != suite::FieldValue::Kind::Null) sums.try_emplace(FoldedCode(row.Text(0), key));
        });
    conn.ReadRows(OpenSupplyLines(), {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == suite::FieldValue::Kind::Null) return;
        auto at = itemsQuery.empty() ? sums.try_emplace(FoldedCode(row.Text(0), key)).first
                                     : sums.find(FoldedCode(row.Text(0), key));
        if (at == sums.end()) return;
        Item& item = at->second;
        if (!item.summed) item.code.assign(row.Text(0));
        item.summed = true;
        item.sum.Add(row, 1);
    });

    conn.ExecuteScript(
        "create temp table if not exists qv_balance_supply (cinvcode varchar collate nocase primary key, iwrkquantity);"
        "delete from temp.qv_balance_supply;");
    char exact[32];
    for (const auto& [folded, item] : sums) {
        if (!item.summed) continue;
        if (!item.sum.inexact) {
            conn.Execute("insert into temp.qv_balance_supply values (?, ?)", {item.code, item.sum.whole});
            continue;
        }
        // Seventeen digits give the double back unchanged.
        std::snprintf(exact, sizeof exact, "%.17g", item.sum.approximate);
        conn.Execute("insert into temp.qv_balance_supply values (?, cast(? as real))", {item.code, std::string(exact)});
    }
    return "select cinvcode, iwrkquantity from temp.qv_balance_supply";
}

}  // namespace db
