#include "balance/balance_row_order.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "balance/item_subtotals.h"
#include "suite/base/text.h"

namespace balance {
namespace {

int ColumnNamed(const std::vector<suite::FieldInfo>& fields, const std::string& name) {
    for (size_t c = 0; c < fields.size(); ++c)
        if (suite::Lower(fields[c].name) == name) return static_cast<int>(c);
    return -1;
}

// NULL after every value, as the server's ascending order puts it.
template <class T>
int Compare(bool noA, const T& a, bool noB, const T& b) {
    if (noA || noB) return noA == noB ? 0 : (noA ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

BalanceRowOrder::BalanceRowOrder(const std::vector<suite::FieldInfo>& fields)
    : code_(ColumnNamed(fields, "cinvcode")),
      date_(ColumnNamed(fields, "dduedate")),
      plan_(ColumnNamed(fields, "ccode")),
      line_(ColumnNamed(fields, "autoid")),
      fields_(fields) {
    ordered_ = code_ >= 0 && date_ >= 0 && plan_ >= 0 && line_ >= 0;
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c].type == suite::adEmpty) untyped_.push_back(static_cast<int>(c));
}

void BalanceRowOrder::Add(const suite::SqlRow& row) {
    if (!ordered_) return;
    Key key;
    auto isNull = [&](int column) { return row.Kind(column) == suite::FieldValue::Kind::Null; };
    key.noCode = isNull(code_);
    key.noDate = isNull(date_);
    key.noPlan = isNull(plan_);
    key.noLine = isNull(line_);
    if (!key.noCode && !FoldAsServer(row.Text(code_), key.code)) ordered_ = false;
    if (!key.noPlan && !FoldAsServer(row.Text(plan_), key.plan)) ordered_ = false;
    if (!key.noDate) {
        key.date = row.Text(date_);
        if (!IsIsoDate(key.date)) ordered_ = false;
    }
    if (!key.noLine) {
        const std::string_view line = row.Text(line_);
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), key.line);
        if (error != std::errc() || end != line.data() + line.size()) ordered_ = false;
    }
    if (!ordered_) return;
    keys_.push_back(std::move(key));
    for (int c : untyped_) kinds_.push_back(static_cast<std::uint8_t>(row.Kind(c)));
}

void BalanceRowOrder::Append(const BalanceRowOrder& later) {
    if (!later.ordered_) ordered_ = false;
    if (!ordered_) return;
    keys_.insert(keys_.end(), later.keys_.begin(), later.keys_.end());
    kinds_.insert(kinds_.end(), later.kinds_.begin(), later.kinds_.end());
}

bool BalanceRowOrder::Before(const Key& a, const Key& b) {
    if (int c = Compare(a.noCode, a.code, b.noCode, b.code)) return c < 0;
    if (int c = Compare(a.noDate, a.date, b.noDate, b.date)) return c < 0;
    if (int c = Compare(a.noPlan, a.plan, b.noPlan, b.plan)) return c < 0;
    return Compare(a.noLine, a.line, b.noLine, b.line) < 0;
}

std::vector<size_t> BalanceRowOrder::Order() const {
    std::vector<size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Before(keys_[a], keys_[b]); });
    return order;
}

std::vector<suite::FieldInfo> BalanceRowOrder::TypedIn(const std::vector<size_t>& order) const {
    std::vector<suite::FieldInfo> fields = fields_;
    for (size_t u = 0; u < untyped_.size(); ++u) {
        for (size_t at : order) {
            const auto kind = static_cast<suite::FieldValue::Kind>(kinds_[at * untyped_.size() + u]);
            const int type = suite::TypeOfFirstValue(kind);
            if (type == suite::adEmpty) continue;
            fields[static_cast<size_t>(untyped_[u])].type = type;
            break;
        }
    }
    return fields;
}

}  // namespace balance
