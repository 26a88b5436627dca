// Figures per item that the balance summary reads aside, on a connection of its own while it
// selects its lines (suite::AsideRead), and of which it keeps the rows of the run's items.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "suite/db/aside_read.h"
#include "suite/db/database.h"

namespace db {

// A code with its ASCII letters folded, as the engine's NOCASE compares codes, into `out`.
const std::string& FoldedCode(std::string_view code, std::string& out);
// The codes `itemsQuery` selects, folded.
using ItemSet = std::unordered_set<std::string>;
ItemSet FoldedItems(suite::Connection& conn, const std::string& itemsQuery);

// Rows written some hundred to a statement: a statement per row costs more than the reading saves.
class RowsInserter {
public:
    // `insert` is "insert into t (…)", `row` the values of one row ("(?, ?)").
    RowsInserter(suite::Connection& conn, std::string insert, std::string row);
    void Add(const suite::Params& values);
    void Flush();

private:
    suite::Connection& conn_;
    const std::string insert_, row_;
    std::string sql_;
    suite::Params params_;
    size_t count_ = 0;
};

class ItemRowsAside {
public:
    using Value = std::variant<std::monostate, long long, double, std::string>;
    using Row = std::vector<Value>;

    // The rows of `select`, each value as the engine gives it.
    static std::vector<Row> ReadRows(suite::Connection& conn, const std::string& select);
    static Row RowOf(const suite::SqlRow& row);

    // Starts reading `select` (the item's code first) aside when suite::CanReadAside.
    ItemRowsAside(suite::Connection& conn, bool callerTransaction, const std::string& select);
    // The same, where `read` gives the rows `select` would, or none where the select must say.
    using Read = std::function<std::optional<std::vector<Row>>(suite::Connection&)>;
    ItemRowsAside(suite::Connection& conn, bool callerTransaction, const std::string& select, Read read);

    // Rows that `with`'s read aside hands over beside its own (`rows`); where it gives none, `select`
    // is read on the connection when they are first needed.
    using Given = std::future<std::optional<std::vector<Row>>>;
    ItemRowsAside(ItemRowsAside& with, const std::string& select, Given rows);

    bool Aside() const { return read_.has_value() || (with_ && with_->Aside()); }

    // Writes the rows of `items` by `insert` ("insert into t (…)"), `leading` before each row's
    // values, read where they are held (suite::HeldRowsScope: a file account's) by one statement;
    // each number as the NUMERIC columns written keep what Bound gives of it.
    void Write(const std::string& insert, const suite::Params& leading, const ItemSet& items);
    // The row of an item by its folded code; null when it has none.
    const Row* Find(const std::string& folded);

    // A value bound as a NUMERIC column stores what the select gives: a double that is a whole
    // number as that number, any other by its seventeen digits.
    static suite::Param Bound(const Value& value);
    // A double's seventeen digits, which give it back unchanged.
    static std::string ExactDigits(double value);

private:
    void Take();

    suite::Connection& conn_;
    std::optional<suite::AsideRead<std::vector<Row>>> read_;
    ItemRowsAside* with_ = nullptr;
    Given given_;
    std::string select_;  // read on conn_ where `with_` hands over none
    std::optional<std::vector<Row>> rows_;
    // The rows by folded code, the first of a code: an open table of row places + 1 (0 empty),
    // each code seen where its row holds it, or folded aside where it has capitals. No key is
    // copied and no entry allocated per row.
    std::vector<std::uint32_t> slots_;
    std::vector<std::string_view> keys_;  // by row place
    std::deque<std::string> foldedKeys_;
};

}  // namespace db
