// The open supply per item that the balance summary joins: the requisitioned but not received
// quantity over the lines of open purchase requisitions (OpenSupplyPerItem).
#pragma once

#include <cstdint>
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
    // that pass reads through a connection of its own while the summary goes on: the caller
    // holds the account's write lock and has changed no requisition, so both read the same rows.
    // Aside, a large account's lines are read in `parts` ranges of their key (the requisition ID
    // where the account has the index of the lines not closed, else the row id) side by side (0:
    // as many as their number is worth), where the ranges' sums added give what one pass gives;
    // else in one pass. The server groups them as fast itself.
    OpenSupply(suite::Connection& conn, bool aside, int parts = 0);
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
        // A value added as the engine's sum() adds it: whole numbers exactly until a value is not
        // whole; false where the whole sum passes the 64-bit range (the engine fails there).
        bool Add(long long value);
        void Add(double value);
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

private:
    suite::Connection& conn_;
    // Read aside; none: read on conn_ by Take.
    std::optional<suite::AsideRead<Sums>> aside_;
};

}  // namespace db
