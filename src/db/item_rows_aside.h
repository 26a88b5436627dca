// Figures per item that the balance summary reads aside, on a connection of its own while it
// selects its lines (suite::AsideRead), and of which it keeps the rows of the run's items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "suite/aside_read.h"
#include "suite/database.h"

namespace db {

// A code with its ASCII letters folded, as the engine's NOCASE compares codes, into `out`.
const std::string& FoldedCode(std::string_view code, std::string& out);
// The codes `itemsQuery` selects, folded.
std::unordered_set<std::string> FoldedItems(suite::Connection& conn, const std::string& itemsQuery);

class ItemRowsAside {
public:
    using Value = std::variant<std::monostate, long long, double, std::string>;
    using Rows = std::vector<std::vector<Value>>;

    // Starts reading `select` (the item's code first) aside when `conn` allows it: an embedded
    // account opened from its text, outside a transaction of the caller (`callerTransaction`),
    // which may hold changes a connection of its own does not see.
    ItemRowsAside(suite::Connection& conn, bool callerTransaction, const std::string& select);
    static bool Possible(const suite::Connection& conn, bool callerTransaction);

    // Whether the rows are read aside; if not, the caller makes its figures its own way.
    bool Aside() const { return read_.has_value(); }

    // Writes the rows of the items `itemsQuery` selects by `insert` ("insert into t (…)") with
    // `leading` and then the row's values. The values are bound as a NUMERIC column stores what
    // the select gives: a double that is a whole number as that number, any other by its
    // seventeen digits.
    void Write(const std::string& insert, const suite::Params& leading, const std::string& itemsQuery);

private:
    suite::Connection& conn_;
    std::optional<suite::AsideRead<Rows>> read_;
};

}  // namespace db
