/*
 * Collects one sort key per row and sorts places instead of the wide rows. Add and Append fill
 * keys_ and types_ in step, so a place means the same row in both; Order then yields the places
 * that TypedIn takes. Once ordered_ turns false it stays so, and later rows are skipped.
 */
#include "balance/balance_row_order.h"

#include <algorithm>
#include <charconv>

#include "balance/item_subtotals.h"

namespace balance {
namespace {

// NULL after every value, as the server's ascending order puts it.
template <class T>
int Compare(bool noA, const T& a, bool noB, const T& b) {
    // Two missing values tie, so the next key part decides; a single missing one goes last.
    if (noA || noB) return noA == noB ? 0 : (noA ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

BalanceRowOrder::BalanceRowOrder(const std::vector<suite::FieldInfo>& fields)
    : columns_(fields), types_(fields) {
    ordered_ = columns_.Found();
}

void BalanceRowOrder::Add(const suite::SqlRow& row) {
    if (!ordered_) return;
    Key key;
    auto isNull = [&](int column) { return row.Kind(column) == suite::FieldValue::Kind::Null; };
    key.noCode = isNull(columns_.code);
    key.noDate = isNull(columns_.date);
    key.noPlan = isNull(columns_.plan);
    key.noLine = isNull(columns_.line);
    if (!key.noCode && !FoldAsServer(row.Text(columns_.code), key.code)) ordered_ = false;
    if (!key.noPlan && !FoldAsServer(row.Text(columns_.plan), key.plan)) ordered_ = false;
    if (!key.noDate) {
        // Dates in yyyy-mm-dd form sort correctly as plain text, which is why no other form is let
        // through.
        key.date = row.Text(columns_.date);
        if (!IsIsoDate(key.date)) ordered_ = false;
    }
    if (!key.noLine) {
        const std::string_view line = row.Text(columns_.line);
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), key.line);
        // The whole text must be used up: "12" passes, "12.0" stops at the point and ends the
        // ordering.
        if (error != std::errc() || end != line.data() + line.size()) ordered_ = false;
    }
    // Leaves before anything is stored, so no half-read key enters keys_.
    if (!ordered_) return;
    keys_.push_back(std::move(key));
    types_.Add(row);
}

void BalanceRowOrder::Append(const BalanceRowOrder& later) {
    if (!later.ordered_) ordered_ = false;
    if (!ordered_) return;
    // Places run on: after 3 rows here, the first row of later becomes place 3, so parts must be
    // appended in reading order.
    keys_.insert(keys_.end(), later.keys_.begin(), later.keys_.end());
    types_.Append(later.types_);
}

bool BalanceRowOrder::Before(const Key& a, const Key& b) {
    if (int c = Compare(a.noCode, a.code, b.noCode, b.code)) return c < 0;
    if (int c = Compare(a.noDate, a.date, b.noDate, b.date)) return c < 0;
    if (int c = Compare(a.noPlan, a.plan, b.noPlan, b.plan)) return c < 0;
    return Compare(a.noLine, a.line, b.noLine, b.line) < 0;
}

std::vector<size_t> BalanceRowOrder::Order() const { return PlacesInOrder(keys_, Before); }

std::vector<suite::FieldInfo> BalanceRowOrder::TypedIn(const std::vector<size_t>& order) const {
    return types_.TypedIn(order);
}

}  // namespace balance
