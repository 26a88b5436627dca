// The order a file account's engine gives the balance rows of the list (items by their codes in
// lower case, then demand date, plan code without regard to letter case and line, a missing value
// first), found here from the rows as the work table's index of items gives them, each item's rows
// together: the engine's sort of those wide rows costs more than their reading. Each item's rows
// are put in order as the next item begins, so only one item's keys are kept at a time. Values
// compare as the engine compares them: numbers before texts, numbers by value, texts by their
// bytes, letters of the plan code and the item code folded (ASCII only, as the engine folds). A
// value the rules here leave out (a blob, a text with a zero byte), or an item that comes before
// the one read last, leaves the rows unordered: the caller then has the engine sort them. A
// computed column is typed by its first value in list order, as the engine's sorted read types it.
#pragma once

#include <cstdint>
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
    std::vector<size_t> Order();
    // The columns as the read announced them, each computed one typed by its first value in list
    // order; after Order.
    const std::vector<suite::FieldInfo>& Typed() const { return fields_; }

private:
    // A value as the engine compares it; a text folded where its column compares without case.
    struct Value {
        suite::FieldValue::Kind kind = suite::FieldValue::Kind::Null;
        long long whole = 0;
        double real = 0;
        std::string text;
    };
    // A row of the open item: its keys after the item, its place as it came, where the kinds of
    // its untyped columns' values begin in kinds_.
    struct Key {
        Value date, plan, line;
        size_t place = 0;
        size_t kinds = 0;
    };
    static bool Take(const suite::SqlRow& row, int column, bool folded, Value& value);
    static int Compare(const Value& a, const Value& b);
    static bool Before(const Key& a, const Key& b);
    void CloseItem();

    ListOrderColumns columns_;
    bool ordered_ = true;
    std::vector<suite::FieldInfo> fields_;
    std::vector<int> untyped_;
    size_t rows_ = 0;          // rows taken
    bool open_ = false;        // an item's rows are being taken
    Value item_;               // the open item's code, folded
    std::vector<Key> keys_;    // the open item's rows
    std::vector<std::uint8_t> kinds_;  // their untyped columns' kinds, row after row
    std::vector<size_t> order_;
};

}  // namespace balance
