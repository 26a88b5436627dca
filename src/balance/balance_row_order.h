// The order the server gives the balance rows of the list (items by their codes in lower case,
// then demand date, plan code in lower case and line, a missing value after every other), found
// here from the rows as they come: the server's sort of those wide rows takes longer than their
// reading. A value that cannot be ordered here exactly as the server orders it (a code that is no
// valid UTF-8, a date not in the usual form, a line that is no whole number) leaves the rows
// unordered: the caller then has the server sort them. A computed column is typed by its first
// value in list order, as the server's sorted read types it.
#pragma once

#include <string>
#include <vector>

#include "balance/row_order_support.h"
#include "suite/db/database.h"

namespace balance {

class BalanceRowOrder {
public:
    // `fields`: the columns of the rows, as the read announces them.
    explicit BalanceRowOrder(const std::vector<suite::FieldInfo>& fields);

    // The next row as it came.
    void Add(const suite::SqlRow& row);
    // The rows `later` saw, of the same columns, as come after these.
    void Append(const BalanceRowOrder& later);
    bool Ordered() const { return ordered_; }
    // The rows' places as they came, in list order.
    std::vector<size_t> Order() const;
    // The columns as the read announced them, each computed one typed by its first value in
    // `order`.
    std::vector<suite::FieldInfo> TypedIn(const std::vector<size_t>& order) const;

private:
    struct Key {
        bool noCode = false, noDate = false, noPlan = false, noLine = false;
        std::string code;  // in lower case
        std::string date;  // yyyy-mm-dd
        std::string plan;  // in lower case
        long long line = 0;
    };
    static bool Before(const Key& a, const Key& b);

    ListOrderColumns columns_;
    bool ordered_ = true;
    std::vector<Key> keys_;
    FirstValueTypes types_;
};

}  // namespace balance
