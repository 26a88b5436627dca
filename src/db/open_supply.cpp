#include "db/open_supply.h"

#include "db/item_rows_aside.h"
#include "db/procedures_balance.h"

namespace db {
namespace {

// The engine's sum(): whole numbers added exactly, in doubles once a value is not whole; a
// whole sum that overflows fails as the engine's does.
void Add(OpenSupply::Sum& sum, const suite::SqlRow& row) {
    if (row.Kind(1) != suite::FieldValue::Kind::Integer) {
        sum.approximate += row.Real(1);
        sum.inexact = true;
        return;
    }
    const long long value = row.Int(1);
    sum.approximate += static_cast<double>(value);
    if (!sum.inexact && __builtin_add_overflow(sum.whole, value, &sum.whole))
        throw suite::DbError(1, "integer overflow");
}

// Every item's open supply, the lines added in the order of their one read.
OpenSupply::Sums ReadSums(suite::Connection& conn) {
    OpenSupply::Sums sums;
    std::string key;
    conn.ReadRows(OpenSupplyLines(), {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == suite::FieldValue::Kind::Null) return;
        auto [at, added] = sums.try_emplace(FoldedCode(row.Text(0), key));
        if (added) at->second.code = row.Text(0);
        if (row.Kind(1) != suite::FieldValue::Kind::Null) Add(at->second, row);
    });
    return sums;
}

}  // namespace

OpenSupply::OpenSupply(suite::Connection& conn, bool aside) : conn_(conn) {
    if (suite::CanReadAside(conn, !aside)) aside_.emplace(conn.ConnectionString(), ReadSums);
}

OpenSupply::~OpenSupply() = default;

OpenSupply::Sums OpenSupply::Take() { return aside_ ? aside_->Take(conn_) : ReadSums(conn_); }

suite::Param OpenSupply::Sum::Bound() const {
    return inexact ? ItemRowsAside::Bound(approximate) : suite::Param(whole);
}

std::string OpenSupply::Prepare(const std::string& itemsQuery) {
    if (conn_.Can().sortsLargeSets) return OpenSupplyPerItem(itemsQuery, conn_.Can().foldsCodesPerValue);
    const Sums sums = Take();
    const ItemSet items = itemsQuery.empty() ? ItemSet() : FoldedItems(conn_, itemsQuery);
    conn_.ExecuteScript(
        "create temp table if not exists qv_balance_supply (cinvcode varchar collate nocase primary key, iwrkquantity);"
        "delete from temp.qv_balance_supply;");
    // Whole and inexact sums apart, so that full statements repeat the same text; the column has
    // no type, so a double is made of its seventeen digits by the statement.
    RowsInserter whole(conn_, "insert into temp.qv_balance_supply", "(?, ?)");
    RowsInserter inexact(conn_, "insert into temp.qv_balance_supply", "(?, cast(? as real))");
    for (const auto& [folded, sum] : sums) {
        if (!itemsQuery.empty() && !items.count(folded)) continue;
        if (!sum.inexact) {
            whole.Add({sum.code, sum.whole});
            continue;
        }
        inexact.Add({sum.code, ItemRowsAside::ExactDigits(sum.approximate)});
    }
    whole.Flush();
    inexact.Flush();
    return "select cinvcode, iwrkquantity from temp.qv_balance_supply";
}

}  // namespace db
