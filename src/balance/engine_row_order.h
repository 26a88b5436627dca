// The order a file account's engine gives the balance rows of the list (items by their codes in
// lower case, then demand date, plan code without regard to letter case and line, a missing value
// first), found here from the rows as they come: the engine's sort of those wide rows costs more
// than their reading. Values compare as the engine compares them: numbers before texts, numbers by
// value, texts by their bytes, letters of the plan code and the item code folded (ASCII only, as
// the engine folds). A value the rules here leave out (a blob, a text with a zero byte) leaves the
// rows unordered: the caller then has the engine sort them. A computed column is typed by its
// first value in list order, as the engine's sorted read types it.
#pragma once

#include <string>
#include <vector>

#include "balance/row_order_support.h"
#include "suite/db/database.h"

namespace balance {

class EngineRowOrder {
public:
    // `fields`: the columns of the rows, as the read announces them.
    explicit EngineRowOrder(const std::vector<suite::FieldInfo>& fields);

    // The next row as it came.
    void Add(const suite::SqlRow& row);
    bool Ordered() const { return ordered_; }
    // The rows' places as they came, in list order.
    std::vector<size_t> Order() const;
    // The columns as the read announced them, each computed one typed by its first value in `order`.
    std::vector<suite::FieldInfo> TypedIn(const std::vector<size_t>& order) const;

private:
    // A value as the engine compares it; a text folded where its column compares without case.
    struct Value {
        suite::FieldValue::Kind kind = suite::FieldValue::Kind::Null;
        long long whole = 0;
        double real = 0;
        std::string text;
    };
    struct Key {
        Value code, date, plan, line;
    };
    bool Take(const suite::SqlRow& row, int column, bool folded, Value& value) const;
    static int Compare(const Value& a, const Value& b);
    static bool Before(const Key& a, const Key& b);

    ListOrderColumns columns_;
    bool ordered_ = true;
    std::vector<Key> keys_;
    FirstValueTypes types_;
};

}  // namespace balance
