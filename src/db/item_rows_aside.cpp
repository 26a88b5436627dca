/*
 * Reads item rows, on a reader of their own where the connection allows it, finds them by folded
 * item code and inserts the chosen ones into a table. Constructing an object sets up the read;
 * Take collects the rows once and builds the index, and Find and Write call it themselves. An
 * object made with another one takes its rows from that one's read. RowsInserter is a separate
 * helper that gathers rows into multi-row inserts.
 */
#include "db/item_rows_aside.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "suite/db/held_rows.h"

namespace db {
namespace {

// Rows written by one statement.
constexpr size_t kRowsPerInsert = 200;
}  // namespace

ItemRowsAside::Row ItemRowsAside::RowOf(const suite::SqlRow& row) {
    Row values(row.Size());
    for (int i = 0; i < row.Size(); ++i) switch (row.Kind(i)) {
            case suite::FieldValue::Kind::Null: break;
            case suite::FieldValue::Kind::Integer: values[i] = row.Int(i); break;
            case suite::FieldValue::Kind::Real: values[i] = row.Real(i); break;
            default: values[i] = std::string(row.Text(i));
        }
    return values;
}

std::vector<ItemRowsAside::Row> ItemRowsAside::ReadRows(suite::Connection& conn, const std::string& select) {
    std::vector<ItemRowsAside::Row> rows;
    conn.ReadRows(select, {}, nullptr, [&](const suite::SqlRow& row) { rows.push_back(RowOf(row)); });
    return rows;
}

// The result is `out` itself, so it holds only until the next call with the same buffer.
const std::string& FoldedCode(std::string_view code, std::string& out) {
    out.assign(code);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

ItemSet FoldedItems(suite::Connection& conn, const std::string& itemsQuery) {
    ItemSet items;
    std::string key;
    conn.ReadRows(itemsQuery, {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) != suite::FieldValue::Kind::Null) items.insert(FoldedCode(row.Text(0), key));
    });
    return items;
}

RowsInserter::RowsInserter(suite::Connection& conn, std::string insert, std::string row)
    : conn_(conn), insert_(std::move(insert)), row_(std::move(row)) {}

// `values` must match the question marks of row_ in number and order: two rows of "(?, ?)" become
// "(?, ?), (?, ?)" with four values. The row that fills the batch sends it; a shorter rest waits
// for Flush.
void RowsInserter::Add(const suite::Params& values) {
    sql_ += count_ ? ", " + row_ : row_;
    params_.insert(params_.end(), values.begin(), values.end());
    if (++count_ == kRowsPerInsert) Flush();
}

void RowsInserter::Flush() {
    if (count_ == 0) return;
    conn_.Execute(insert_ + " values " + sql_, params_);
    sql_.clear();
    params_.clear();
    count_ = 0;
}

ItemRowsAside::ItemRowsAside(suite::Connection& conn, bool callerTransaction, const std::string& select)
    : ItemRowsAside(conn, callerTransaction, select, nullptr) {}

ItemRowsAside::ItemRowsAside(suite::Connection& conn, bool callerTransaction, const std::string& select, Read read)
    : conn_(conn) {
    if (!suite::CanReadAside(conn, callerTransaction)) return;
    // The select and the read function are captured by value, since the constructor's arguments
    // may be gone when the reader runs.
    read_.emplace(conn.ConnectionString(), [select, read = std::move(read)](suite::Connection& reader) {
        // A read function that returns no vector falls back to the plain select.
        if (read)
            if (std::optional<std::vector<Row>> rows = read(reader)) return std::move(*rows);
        return ReadRows(reader, select);
    });
}

suite::Param ItemRowsAside::Bound(const Value& value) {
    if (auto n = std::get_if<long long>(&value)) return *n;
    if (auto s = std::get_if<std::string>(&value)) return *s;
    const double* d = std::get_if<double>(&value);
    if (!d) return suite::Null{};
    // What a NUMERIC column makes of a whole double in the 64-bit range.
    if (suite::KeptWhole(*d)) return static_cast<long long>(*d);
    // The text lies beyond the range of a double, so converting it to a number gives the infinity
    // back with its sign.
    if (std::isinf(*d)) return std::string(*d > 0 ? "9e999" : "-9e999");
    return ExactDigits(*d);
}

// Seventeen significant digits bring any finite double back exactly: 0.1 becomes
// "0.10000000000000001". The longest such text has 24 characters and fits the buffer.
std::string ItemRowsAside::ExactDigits(double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.17g", value);
    return digits;
}

// Only a pointer to `with` is kept, so that object must stay alive and in place until Take has run
// here.
ItemRowsAside::ItemRowsAside(ItemRowsAside& with, const std::string& select, Given rows)
    : conn_(with.conn_), with_(&with), given_(std::move(rows)), select_(select) {}

void ItemRowsAside::Take() {
    if (rows_) return;
    if (with_) {
        with_->Take();  // its read, aside or on the connection, hands the rows over
        // No vector, as against an empty one, means the rows were not handed over, and this
        // object's own select is read instead.
        std::optional<std::vector<Row>> given = given_.get();
        rows_ = given ? std::move(*given) : ReadRows(conn_, select_);
    } else {
        rows_ = read_->Take(conn_);
    }
    // At least twice as many slots as rows, in a power of two for the mask: 100 rows get 256. The
    // empty slots left over end the probes here and in Find.
    size_t size = 16;
    while (size < 2 * rows_->size()) size *= 2;
    slots_.assign(size, 0);
    keys_.assign(rows_->size(), std::string_view());
    for (size_t i = 0; i < rows_->size(); ++i) {
        const auto* code = std::get_if<std::string>(&(*rows_)[i].front());
        // A row whose first value is not text stays out of the index, so Find cannot return it;
        // Write passes over it too.
        if (!code) continue;
        std::string_view key = *code;
        if (std::any_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            // keys_ holds views, into the rows themselves or into these folded copies, so neither
            // may move or change once indexed.
            foldedKeys_.emplace_back();
            key = FoldedCode(*code, foldedKeys_.back());
        }
        const size_t mask = size - 1;
        for (size_t at = std::hash<std::string_view>()(key) & mask;; at = (at + 1) & mask) {
            if (!slots_[at]) {
                // Row index + 1, as 0 marks an empty slot.
                slots_[at] = static_cast<std::uint32_t>(i + 1);
                keys_[i] = key;
                break;
            }
            if (keys_[slots_[at] - 1] == key) break;  // the first row of a code stands
        }
    }
}

// `folded` must already be in small letters, because the keys are compared byte for byte. The
// pointer returned leads into rows_ and lasts no longer than those rows.
const ItemRowsAside::Row* ItemRowsAside::Find(const std::string& folded) {
    Take();
    const size_t mask = slots_.size() - 1;
    for (size_t at = std::hash<std::string_view>()(folded) & mask; slots_[at]; at = (at + 1) & mask)
        if (keys_[slots_[at] - 1] == folded) return &(*rows_)[slots_[at] - 1];
    return nullptr;
}

namespace {

// Rows of the aside reads as the held rows' table gives them.
class RowsHeld : public suite::HeldRows {
public:
    std::vector<const ItemRowsAside::Row*> rows;
    std::size_t Count() const override { return rows.size(); }
    void Give(std::size_t row, int column, suite::HeldCell& cell) const override {
        const ItemRowsAside::Row& values = *rows[row];
        if (static_cast<std::size_t>(column) < values.size()) return cell.Number(values[static_cast<std::size_t>(column)]);
        // A column beyond the row's values reads as null.
        cell.Null();
    }
};

}  // namespace

// `items` must hold folded codes. This goes through the rows and not the index, so rows that share
// a code are all written, where Find gives only the first.
void ItemRowsAside::Write(const std::string& insert, const suite::Params& leading, const ItemSet& items) {
    Take();
    RowsHeld held;
    std::string key;
    for (const Row& r : *rows_) {
        const std::string* code = std::get_if<std::string>(&r.front());
        if (code && items.count(FoldedCode(*code, key))) held.rows.push_back(&r);
    }
    if (held.rows.empty()) return;
    // Each value as a NUMERIC column keeps what was bound of it (Bound): the columns written are.
    std::string select = " select ";
    for (size_t i = 0; i < leading.size(); ++i) select += "?, ";
    // The first row held sets the column count: one leading value and rows of three give "select
    // ?, c0, c1, c2".
    for (size_t i = 0; i < held.rows.front()->size(); ++i) select += (i ? ", c" : "c") + std::to_string(i);
    // The scope must be open while the insert runs, and `held` is declared earlier so that it
    // outlives the scope.
    const suite::HeldRowsScope scope(conn_, held);
    conn_.Execute(insert + select + " from " + suite::kHeldRowsTable, leading);
}

}  // namespace db
