#include "db/open_supply.h"

#include "db/item_rows_aside.h"
#include "db/procedures_balance.h"

namespace db {
namespace {

// Parts of the requisitions read side by side, each on a connection of its own.
constexpr long long kParts = 4;

using Quantity = OpenSupply::Quantity;
using PartLines = OpenSupply::PartLines;

PartLines ReadPart(suite::Connection& conn, const suite::Params& range) {
    PartLines part;
    std::unordered_map<std::string, std::uint32_t> index;
    std::string key;
    conn.ReadRows(OpenSupplyLines() + (range.empty() ? "" : " and a.ID between ? and ?"), range, nullptr,
                  [&](const suite::SqlRow& row) {
                      if (row.Kind(0) == suite::FieldValue::Kind::Null) return;
                      auto [at, added] = index.try_emplace(FoldedCode(row.Text(0), key),
                                                           static_cast<std::uint32_t>(part.codes.size()));
                      if (added) part.codes.emplace_back(row.Text(0));
                      const suite::FieldValue::Kind kind = row.Kind(1);
                      if (kind == suite::FieldValue::Kind::Null) return;
                      const bool whole = kind == suite::FieldValue::Kind::Integer;
                      part.lines.push_back({at->second, {whole, whole ? row.Int(1) : 0, whole ? 0 : row.Real(1)}});
                  });
    return part;
}

// The engine's sum(): whole numbers added exactly, in doubles once a value is not whole; a
// whole sum that overflows fails as the engine's does.
void Add(OpenSupply::Sum& sum, const Quantity& q) {
    if (!q.whole) {
        sum.approximate += q.real;
        sum.inexact = true;
        return;
    }
    sum.approximate += static_cast<double>(q.integer);
    if (!sum.inexact && __builtin_add_overflow(sum.whole, q.integer, &sum.whole))
        throw suite::DbError(1, "integer overflow");
}

// Every item's open supply: the parts' lines added in the order of the whole read.
OpenSupply::Sums SumParts(const std::vector<PartLines>& parts) {
    OpenSupply::Sums sums;
    std::string key;
    std::vector<OpenSupply::Sum*> sumOf;
    for (const PartLines& part : parts) {
        sumOf.clear();
        for (const std::string& code : part.codes) {
            auto [at, added] = sums.try_emplace(FoldedCode(code, key));
            if (added) at->second.code = code;
            sumOf.push_back(&at->second);
        }
        for (const auto& [item, quantity] : part.lines) Add(*sumOf[item], quantity);
    }
    return sums;
}

}  // namespace

OpenSupply::OpenSupply(suite::Connection& conn, bool aside) : conn_(conn) {
    if (!suite::CanReadAside(conn, !aside)) return;
    const suite::Recordset ids = conn.Query("select min(ID), max(ID) from pu_appvouch");
    if (ids.IsEmpty() || ids.Field(0).IsNull()) return;
    const long long first = ids.Field(0).Int(), last = ids.Field(1).Int();
    const long long step = (last - first) / kParts + 1;
    for (long long from = first; from <= last; from += step) {
        const long long to = from + step - 1;
        parts_.emplace_back(
            conn.ConnectionString(), [from, to](suite::Connection& c) { return ReadPart(c, {from, to}); });
    }
}

OpenSupply::~OpenSupply() = default;

OpenSupply::Sums OpenSupply::Take() {
    std::vector<PartLines> lines;
    if (parts_.empty()) lines.push_back(ReadPart(conn_, {}));
    for (auto& part : parts_) lines.push_back(part.Take(conn_));
    return SumParts(lines);
}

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
