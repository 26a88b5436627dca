// The parts a file account's balance list is read in side by side: ranges of the user's items,
// each read through the work table's index of the user's items, or, where the user's rows fill one
// run of row ids (the summary writes them in one statement, in item order), read as stored between
// two row ids, without a look-up in the table for every row of the index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"

namespace balance {

using Code = std::optional<std::string>;

// Item codes in the index's order: no code first, then the engine's NOCASE order.
bool CodeBefore(const Code& a, const Code& b);

// A part stored between two row ids, [from, to), and the item codes its rows lie between: from
// `first` (none: rows without a code too) up to `next` (none: every code after).
struct StoredRun {
    long long from = 0;
    long long to = 0;
    Code first;
    Code next;
};

// A range of the user's items: all of them, those before a code (and those without one) or those
// from a code on, as a condition over qv_matter and its parameters; where the rows can be read as
// stored, their run.
struct ItemRange {
    std::string condition;
    suite::Params params;
    std::optional<StoredRun> stored;
};

// The ranges between the `bounds` (ascending): before the first, between two, from the last on.
std::vector<ItemRange> RangesBetween(const std::vector<std::string>& bounds);

// Up to `parts` ranges of about as many rows each, every item whole in one; each with its run
// where the user's rows fill one run of row ids. Read in the caller's transaction, which keeps the
// rows as they are until the parts are read.
std::vector<ItemRange> ListParts(suite::Connection& conn, const std::string& user, int parts);

// The statement reading a part's rows as stored, with its parameters.
std::string StoredRowsQuery();
suite::Params StoredRowsParams(const StoredRun& run);

// Whether the rows read of a run are those the index gives for its range, in the index's order:
// rows whose codes lie between the run's codes, in ascending order. Every row of the run is a row
// of the user, and the runs of the parts together hold all of them: so where this holds for every
// part, each part's rows are the rows of its range, in the order of the index (codes equal without
// regard to letter case by row id there too).
class StoredOrder {
public:
    explicit StoredOrder(const StoredRun& run) : run_(run) {}
    // The next row, its item code at `codeColumn`; false once the rows are not the index's.
    bool Add(const suite::SqlRow& row, int codeColumn);
    bool Holds() const { return holds_; }

private:
    const StoredRun& run_;
    bool holds_ = true;
    bool any_ = false;
    Code last_;
};

}  // namespace balance
