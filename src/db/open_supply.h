// The open supply per item that the balance summary joins: the requisitioned but not received
// quantity over the lines of open purchase requisitions (OpenSupplyPerItem).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "suite/db/aside_read.h"
#include "suite/db/database.h"

namespace db {

class OpenSupply {
public:
    // Starts the sums for the summary running on `conn`. The embedded engine would group the
    // several hundred thousand lines of a large account by sorting them on the item's text; the
    // sums are made in one pass instead, each as the engine's sum() makes it (whole numbers
    // exactly, else in doubles) and in the order of the lines' one read, as each line comes:
    // no line is kept. With `aside`, that pass reads through a connection of its own while the
    // summary goes on: the caller holds the account's write lock and has changed no requisition,
    // so both read the same rows. The server groups them as fast itself.
    OpenSupply(suite::Connection& conn, bool aside);
    ~OpenSupply();
    OpenSupply(const OpenSupply&) = delete;
    OpenSupply& operator=(const OpenSupply&) = delete;

    // The open supply of the items `itemsQuery` selects made ready on the connection: a select
    // of it (cinvcode, iwrkquantity), valid until the next summary on the connection. On the
    // embedded engine it is the connection's temporary table qv_balance_supply.
    std::string Prepare(const std::string& itemsQuery);

    struct Sum {
        std::string code;  // as its first line writes it: the summary joins it without regard to case
        long long whole = 0;
        double approximate = 0;
        bool inexact = false;
        // The sum bound for a NUMERIC column.
        suite::Param Bound() const;
    };
    using Sums = std::unordered_map<std::string, Sum>;  // by the code, ASCII letters folded

    // The open supply of every item (the embedded engine only): what Prepare writes of the run's
    // items, for a caller that writes it itself.
    Sums Take();

private:
    suite::Connection& conn_;
    std::optional<suite::AsideRead<Sums>> aside_;  // none: read on conn_ by Take
};

}  // namespace db
