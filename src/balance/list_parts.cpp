/*
 * Cuts a user's rows at item codes into ranges that can be read side by side without splitting an
 * item. ListParts tests whether the rows fill an unbroken run of row ids; if so it finds the cuts
 * by row id and gives each range its StoredRun, otherwise PartBounds finds them through the sorted
 * codes. Both ways end in RangesBetween. While a stored run is read, StoredOrder checks that its
 * rows come as the index would give them.
 */
#include "balance/list_parts.h"

namespace balance {
namespace {

// Item codes that cut the user's balance rows into `parts` parts of about as many rows, read by
// the index of the user's items: each code begins a part. Fewer where an item's rows fill more
// than a part.
std::vector<std::string> PartBounds(suite::Connection& conn, const std::string& user, int parts) {
    std::vector<std::string> bounds;
    for (int k = 1; k < parts; ++k) {
        // With 1000 coded rows and 4 parts this reads the codes at offsets 250, 500 and 750.
        auto code = conn.Scalar(
            "select cinvcode from qv_matter where cuser = ? and cinvcode is not null order by cinvcode limit 1"
            " offset (select count(*) * ? / ? from qv_matter where cuser = ? and cinvcode is not null)",
            {user, static_cast<long long>(k), static_cast<long long>(parts), user});
        if (!code || code->IsNull()) break;
        // An item larger than a part turns up at several offsets. Skipping the repeat keeps the
        // bounds strictly ascending, so no range is empty by its condition.
        if (!bounds.empty() && suite::CompareNoCase(bounds.back(), code->Text()) >= 0) continue;
        bounds.push_back(code->Text());
    }
    return bounds;
}

// min and max over no rows are null, read here as 0.
long long WholeOf(const suite::FieldValue& value) { return value.IsNull() ? 0 : value.Int(); }

}  // namespace

// Two missing codes are equal, so neither comes before the other.
bool CodeBefore(const Code& a, const Code& b) {
    if (!a || !b) return !a && b;
    return suite::CompareNoCase(*a, *b) < 0;
}

// The ranges are half-open and leave no gap: bounds B and F give everything below B with the rows
// without a code, B up to but not including F, and F onwards. No bounds give one range without a
// condition.
std::vector<ItemRange> RangesBetween(const std::vector<std::string>& bounds) {
    if (bounds.empty()) return {{"", {}, std::nullopt}};
    std::vector<ItemRange> ranges{{" and (cinvcode is null or cinvcode < ?)", {bounds.front()}, std::nullopt}};
    for (size_t i = 1; i < bounds.size(); ++i)
        ranges.push_back({" and cinvcode >= ? and cinvcode < ?", {bounds[i - 1], bounds[i]}, std::nullopt});
    ranges.push_back({" and cinvcode >= ?", {bounds.back()}, std::nullopt});
    return ranges;
}

std::vector<ItemRange> ListParts(suite::Connection& conn, const std::string& user, int parts) {
    const suite::Recordset held =
        conn.Query("select count(*), min(rowid), max(rowid) from qv_matter where cuser = ?", {user});
    const long long count = WholeOf(held.Field(0));
    const long long first = WholeOf(held.Field(1));
    // Row ids are unique, so 100 rows of the user between ids 101 and 200 leave no room for
    // another row: 200 - 101 = 99 = count - 1.
    const long long last = WholeOf(held.Field(2));
    // Rows of other users among the user's, or rows deleted: read through the index.
    if (count == 0 || last - first != count - 1) return RangesBetween(PartBounds(conn, user, parts));
    // Each part begins with the first row of the item found where the part would begin by count.
    std::vector<std::string> bounds;
    std::vector<long long> starts;
    for (int k = 1; k < parts; ++k) {
        // 10 rows from id 101 in 3 parts are probed at 104 and 107; the last part takes the
        // remainder.
        const long long at = first + count / parts * k;
        const auto code = conn.Scalar("select cinvcode from qv_matter where rowid = ?", {at});
        if (!code || code->GetKind() != suite::FieldValue::Kind::Text) continue;
        if (!bounds.empty() && suite::CompareNoCase(bounds.back(), code->Text()) >= 0) continue;
        const auto start =
            conn.Scalar("select min(rowid) from qv_matter where cuser = ? and cinvcode = ?", {user, code->Text()});
        // A cut must lie beyond the one before it, and beyond the first row, or a run would be
        // empty or go backwards.
        if (!start || start->IsNull() || start->Int() <= (starts.empty() ? first : starts.back())) continue;
        bounds.push_back(code->Text());
        starts.push_back(start->Int());
    }
    std::vector<ItemRange> ranges = RangesBetween(bounds);
    // `bounds` and `starts` grow together, so there is one range more than starts, and each run
    // ends where the next begins. `to` is exclusive, hence last + 1.
    for (size_t i = 0; i < ranges.size(); ++i) {
        StoredRun run;
        run.from = i == 0 ? first : starts[i - 1];
        run.to = i < starts.size() ? starts[i] : last + 1;
        if (i > 0) run.first = bounds[i - 1];
        if (i < bounds.size()) run.next = bounds[i];
        ranges[i].stored = std::move(run);
    }
    return ranges;
}

std::string StoredRowsQuery() { return "select '' as selcol, * from qv_matter where rowid >= ? and rowid < ?"; }

suite::Params StoredRowsParams(const StoredRun& run) { return {run.from, run.to}; }

// Once false, the answer stays false for the rest of the run.
bool StoredOrder::Add(const suite::SqlRow& row, int codeColumn) {
    if (!holds_) return false;
    Code code;
    switch (row.Kind(codeColumn)) {
        case suite::FieldValue::Kind::Null: break;
        case suite::FieldValue::Kind::Text: code = std::string(row.Text(codeColumn)); break;
        default: holds_ = false; return false;
    }
    // Equal neighbouring codes pass. A row without a code passes only in a run without `first`,
    // and there only ahead of all coded rows.
    holds_ = !CodeBefore(code, run_.first) && (!run_.next || CodeBefore(code, run_.next)) &&
             !(any_ && CodeBefore(code, last_));
    any_ = true;
    last_ = std::move(code);
    return holds_;
}

}  // namespace balance
