#include "db/open_supply.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "db/item_rows_aside.h"
#include "db/open_supply_parts.h"
#include "db/procedures_balance.h"

namespace db {
namespace {

// The reader aside copies the pages it reads instead of mapping the file: the requisition lines
// are the account's largest table, and mapped they count in the process while it lives.
constexpr bool kMapped = false;

// The engine's sum() of a column; a whole sum that overflows fails as the engine's does.
void Add(OpenSupply::Sum& sum, const suite::SqlRow& row, int column) {
    if (row.Kind(column) != suite::FieldValue::Kind::Integer) return sum.Add(row.Real(column));
    if (!sum.Add(row.Int(column))) throw suite::DbError(1, "integer overflow");
}

// The sums from one pass over the lines as they are stored, each kept where its requisition is
// open. The join of requisitions and lines adds an item's lines by requisition, each requisition's
// in the order of their storage: the stored order wherever the item's lines of a requisition were
// stored after those of the requisitions before it. An item's lines in another order give the
// same sum where it is whole; none where a sum in doubles (or a whole sum that overflows) hangs on
// it, and the caller reads the join. Looked up line by line through the join, the lines cost more
// than a plain read of them.
std::optional<OpenSupply::Sums> SumsAsStored(suite::Connection& conn, const OpenLineReads& reads) {
    std::vector<long long> open;
    conn.ReadRows(OpenRequisitionIds(), {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == suite::FieldValue::Kind::Integer) open.push_back(row.Int(0));
    });
    OpenSupply::Sums sums;
    std::vector<long long> lastOf;     // by place: the requisition of the item's last line
    std::vector<bool> disordered;      // by place: a line came before one of an earlier requisition
    size_t at = 0;  // the place of the last line's requisition among the open ones
    try {
        conn.ReadRowsInEngine(reads.all, {}, [&](const suite::SqlRow& row) {
            if (row.Kind(0) != suite::FieldValue::Kind::Integer || row.Kind(1) == suite::FieldValue::Kind::Null) return;
            const long long id = row.Int(0);
            if (at >= open.size() || open[at] != id) {
                at = static_cast<size_t>(std::lower_bound(open.begin(), open.end(), id) - open.begin());
                if (at == open.size() || open[at] != id) return;
            }
            const std::uint32_t place = sums.PlaceOf(row.Text(1));
            if (place == lastOf.size()) {
                lastOf.push_back(id);
                disordered.push_back(false);
            } else if (id < lastOf[place]) {
                disordered[place] = true;
            } else {
                lastOf[place] = id;
            }
            if (row.Kind(2) != suite::FieldValue::Kind::Null) Add(sums.byPlace[place], row, 2);
        });
    } catch (const suite::DbError&) {
        if (std::find(disordered.begin(), disordered.end(), true) == disordered.end()) throw;
        return std::nullopt;  // the overflow hangs on the order
    }
    for (size_t place = 0; place < disordered.size(); ++place)
        if (disordered[place] && sums.byPlace[place].inexact) return std::nullopt;
    return sums;
}

// Every item's open supply, the lines added in the order of one read of the join; a line without
// an item is no item's, a line without a quantity makes its item's sum but adds nothing.
// Read aside, the lines are summed in `parts` ranges side by side where that gives the same.
OpenSupply::Sums ReadSums(suite::Connection& conn, const std::string& aside = {}, int parts = 0) {
    if (conn.GetDialect() == suite::Dialect::Embedded) {
        const OpenLineReads reads = OpenLineReadsOf(conn);
        if (std::optional<OpenSupply::Sums> sums = SumsInParts(conn, reads, aside, parts)) return std::move(*sums);
        if (std::optional<OpenSupply::Sums> sums = SumsAsStored(conn, reads)) return std::move(*sums);
    }
    OpenSupply::Sums sums;
    conn.ReadRows(OpenSupplyLines(), {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == suite::FieldValue::Kind::Null) return;
        OpenSupply::Sum& sum = sums.byPlace[sums.PlaceOf(row.Text(0))];
        if (row.Kind(1) != suite::FieldValue::Kind::Null) Add(sum, row, 1);
    });
    return sums;
}

}  // namespace

OpenSupply::OpenSupply(suite::Connection& conn, bool aside, int parts) : conn_(conn) {
    if (!suite::CanReadAside(conn, !aside)) return;
    aside_.emplace(
        conn.ConnectionString(),
        [text = conn.ConnectionString(), parts](suite::Connection& c) { return ReadSums(c, text, parts); }, kMapped);
}

OpenSupply::~OpenSupply() = default;

OpenSupply::Sums OpenSupply::Take() { return aside_ ? aside_->Take(conn_) : ReadSums(conn_); }

std::uint32_t OpenSupply::Sums::PlaceOf(std::string_view code) {
    const std::uint32_t place = codes.Place(code);
    if (place == byPlace.size()) byPlace.emplace_back();
    return place;
}

const OpenSupply::Sum* OpenSupply::Sums::Find(std::string_view code) const {
    const std::uint32_t place = codes.Find(code);
    return place == codes.Size() ? nullptr : &byPlace[place];
}

bool OpenSupply::Sum::Add(long long value) {
    approximate += static_cast<double>(value);
    return inexact || !__builtin_add_overflow(whole, value, &whole);
}

void OpenSupply::Sum::Add(double value) {
    approximate += value;
    inexact = true;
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
