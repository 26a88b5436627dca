#include "db/open_supply.h"

#include <algorithm>

#include "db/item_rows_aside.h"
#include "db/procedures_balance.h"

namespace db {
namespace {

// Parts of the requisitions read side by side, each on a connection of its own: the first summed
// as its lines come, the others' lines kept. Their readers copy the pages they read instead of
// mapping the file: the requisition lines are the account's largest table, and the same pages
// mapped by every reader aside at once would count in the process several times over.
constexpr long long kParts = 2;
constexpr bool kMapped = false;

// The engine's sum(): whole numbers added exactly, in doubles once a value is not whole; a
// whole sum that overflows fails as the engine's does.
void Add(OpenSupply::Sum& sum, const OpenSupply::Quantity& q) {
    if (!q.whole) {
        sum.approximate += q.real;
        sum.inexact = true;
        return;
    }
    sum.approximate += static_cast<double>(q.integer);
    if (!sum.inexact && __builtin_add_overflow(sum.whole, q.integer, &sum.whole))
        throw suite::DbError(1, "integer overflow");
}

// The open lines of the requisitions of `range` (an id range; none: all) in the order of one
// read: `onLine` gets each line's item code and, unless NULL, its quantity.
template <class OnLine>
void ReadOpenLines(suite::Connection& conn, const suite::Params& range, OnLine onLine) {
    conn.ReadRows(OpenSupplyLines() + (range.empty() ? "" : " and a.ID between ? and ?"), range, nullptr,
                  [&](const suite::SqlRow& row) {
                      if (row.Kind(0) == suite::FieldValue::Kind::Null) return;
                      const suite::FieldValue::Kind kind = row.Kind(1);
                      if (kind == suite::FieldValue::Kind::Null) return onLine(row.Text(0), nullptr);
                      OpenSupply::Quantity q{};
                      q.whole = kind == suite::FieldValue::Kind::Integer;
                      if (q.whole) q.integer = row.Int(1);
                      else q.real = row.Real(1);
                      onLine(row.Text(0), &q);
                  });
}

// Every item's open supply over the requisitions of `range`, the lines added as they come.
OpenSupply::Sums ReadSums(suite::Connection& conn, const suite::Params& range) {
    OpenSupply::Sums sums;
    ReadOpenLines(conn, range, [&](std::string_view code, const OpenSupply::Quantity* q) {
        OpenSupply::Sum& sum = sums.byPlace[sums.PlaceOf(code)];
        if (q) Add(sum, *q);
    });
    return sums;
}

// The open lines of the requisitions of `range`, kept to be added after the earlier ones.
OpenSupply::LaterLines ReadLater(suite::Connection& conn, const suite::Params& range) {
    OpenSupply::LaterLines later;
    ReadOpenLines(conn, range, [&](std::string_view code, const OpenSupply::Quantity* q) {
        const std::uint32_t item = later.codes.Place(code);
        if (q) later.lines.push_back({item, *q});
    });
    return later;
}

}  // namespace

OpenSupply::OpenSupply(suite::Connection& conn, bool aside) : conn_(conn) {
    if (!suite::CanReadAside(conn, !aside)) return;
    const suite::Recordset ids = conn.Query("select min(ID), max(ID) from pu_appvouch");
    if (ids.IsEmpty() || ids.Field(0).IsNull()) return;
    const long long first = ids.Field(0).Int(), last = ids.Field(1).Int();
    const long long step = (last - first) / kParts + 1;
    const std::string text = conn.ConnectionString();
    const suite::Params earliest{first, first + step - 1};
    earliest_.emplace(text, [earliest](suite::Connection& c) { return ReadSums(c, earliest); }, kMapped);
    for (long long from = first + step; from <= last; from += step) {
        const suite::Params range{from, std::min(from + step - 1, last)};
        later_.emplace_back(text, [range](suite::Connection& c) { return ReadLater(c, range); }, kMapped);
    }
}

OpenSupply::~OpenSupply() = default;

OpenSupply::Sums OpenSupply::Take() {
    if (!earliest_) return ReadSums(conn_, {});
    Sums sums = earliest_->Take(conn_);
    std::vector<std::uint32_t> placeOf;
    for (auto& read : later_) {
        const LaterLines later = read.Take(conn_);
        placeOf.clear();
        for (std::uint32_t item = 0; item < later.codes.Size(); ++item)
            placeOf.push_back(sums.PlaceOf(later.codes.Spelled(item)));
        for (const LaterLines::Line& line : later.lines) Add(sums.byPlace[placeOf[line.item]], line.quantity);
    }
    return sums;
}

std::uint32_t OpenSupply::Sums::PlaceOf(std::string_view code) {
    const std::uint32_t place = codes.Place(code);
    if (place == byPlace.size()) byPlace.emplace_back();
    return place;
}

const OpenSupply::Sum* OpenSupply::Sums::Find(std::string_view code) const {
    const std::uint32_t place = codes.Find(code);
    return place == codes.Size() ? nullptr : &byPlace[place];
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
    std::string folded;
    for (std::uint32_t place = 0; place < sums.codes.Size(); ++place) {
        const std::string& code = sums.codes.Spelled(place);
        if (!itemsQuery.empty() && !items.count(FoldedCode(code, folded))) continue;
        const Sum& sum = sums.byPlace[place];
        if (!sum.inexact) {
            whole.Add({code, sum.whole});
            continue;
        }
        inexact.Add({code, ItemRowsAside::ExactDigits(sum.approximate)});
    }
    whole.Flush();
    inexact.Flush();
    return "select cinvcode, iwrkquantity from temp.qv_balance_supply";
}

}  // namespace db
