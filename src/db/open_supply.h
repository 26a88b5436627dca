// The open supply per item that the balance summary joins: the requisitioned but not received
// quantity over the lines of open purchase requisitions (OpenSupplyPerItem).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "db/folded_codes.h"
#include "suite/db/aside_read.h"
#include "suite/db/database.h"

namespace db {

class OpenSupply {
public:
    // Starts the sums for the summary running on `conn`. The embedded engine would group the
    // several hundred thousand lines of a large account by sorting them on the item's text; the
    // sums are made in one pass instead, each as the engine's sum() makes it (whole numbers
    // exactly, else in doubles), the lines added in the order of one whole read. With `aside`,
    // that pass reads through connections of their own while the summary goes on: the caller
    // holds the account's write lock and has changed no requisition, so all read the same rows.
    // The requisitions are read in parts side by side: the earliest part summed as its lines
    // come, the later parts' lines kept, to be added after in order. The server groups them as
    // fast itself.
    OpenSupply(suite::Connection& conn, bool aside);
    ~OpenSupply();
    OpenSupply(const OpenSupply&) = delete;
    OpenSupply& operator=(const OpenSupply&) = delete;

    // The open supply of the items `itemsQuery` selects made ready on the connection: a select
    // of it (cinvcode, iwrkquantity), valid until the next summary on the connection. On the
    // embedded engine it is the connection's temporary table qv_balance_supply.
    std::string Prepare(const std::string& itemsQuery);

    struct Sum {
        long long whole = 0;
        double approximate = 0;
        bool inexact = false;
        // The sum bound for a NUMERIC column.
        suite::Param Bound() const;
    };
    // Every item's sum, its code told apart without regard to ASCII case and spelled as its
    // first line writes it: the summary joins it without regard to case.
    struct Sums {
        FoldedCodes codes;
        std::vector<Sum> byPlace;
        std::uint32_t PlaceOf(std::string_view code);  // its sum made on the code's first line
        const Sum* Find(std::string_view code) const;
    };

    // The open supply of every item (the embedded engine only): what Prepare writes of the run's
    // items, for a caller that writes it itself.
    Sums Take();

    // One line's open quantity as the engine holds it.
    struct Quantity {
        bool whole;
        union {
            long long integer;
            double real;
        };
    };
    // The open lines of a later part of the requisitions in the order of their read: each line's
    // item (its place in `codes`) and quantity.
    struct LaterLines {
        struct Line {
            std::uint32_t item;
            Quantity quantity;
        };
        FoldedCodes codes;
        std::deque<Line> lines;  // in blocks: a growing array would copy itself over fresh memory
    };

private:
    suite::Connection& conn_;
    // Read aside; none: read on conn_ by Take.
    std::optional<suite::AsideRead<Sums>> earliest_;
    std::vector<suite::AsideRead<LaterLines>> later_;
};

}  // namespace db
