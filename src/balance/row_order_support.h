// What the balance list's orderings of rows read out of order share: the columns they order by,
// the sort of the rows' keys, and the types of computed columns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "suite/db/database.h"

namespace balance {

// The types of a read's computed columns as a sorted read gives them: each by its first value in
// list order. Rows ordered here are read in another order, so the kinds of those columns' values
// are kept row by row until the order is known.
class FirstValueTypes {
public:
    // `fields`: the columns as the read announces them; those without a type are computed.
    explicit FirstValueTypes(const std::vector<suite::FieldInfo>& fields);

    // The next row as it came.
    void Add(const suite::SqlRow& row);
    // The rows another read kept, of the same columns, as come after these.
    void Append(const FirstValueTypes& later);
    // The columns, each computed one typed by its first value in `order` (places as the rows came).
    std::vector<suite::FieldInfo> TypedIn(const std::vector<size_t>& order) const;

private:
    std::vector<suite::FieldInfo> fields_;
    std::vector<int> untyped_;
    std::vector<std::uint8_t> kinds_;  // of their values (FieldValue::Kind), row by row
};

// The places of `keys` in the order `before` gives them, equal keys as they came.
template <class Key, class Before>
std::vector<size_t> PlacesInOrder(const std::vector<Key>& keys, Before before) {
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(keys[a], keys[b]); });
    return order;
}

// The columns the list is ordered by: item code, demand date, plan code, line; -1 where missing.
struct ListOrderColumns {
    explicit ListOrderColumns(const std::vector<suite::FieldInfo>& fields);
    bool Found() const { return code >= 0 && date >= 0 && plan >= 0 && line >= 0; }
    int code, date, plan, line;
};

}  // namespace balance
