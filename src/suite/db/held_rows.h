// Rows the client holds in its own memory, read by a statement on a file account as the table
// `plenmor_held_rows`: no insert into a table of the engine's, no value bound, nothing read back.
// For rows that the statements of one step read once or twice and that no later step reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "suite/db/database.h"

namespace suite {

// The table's name. Its columns are c0 to c7 (c0 a code, compared without regard to case), its
// row id a row's place from 1; it gives its rows in that order.
inline constexpr const char* kHeldRowsTable = "plenmor_held_rows";
inline constexpr int kHeldColumns = 8;

// Whether a NUMERIC column keeps `value` as a whole number: whole and within the 64-bit range.
bool KeptWhole(double value);

// A value as a held row has it: none, a whole number, a double or a text.
using HeldValue = std::variant<std::monostate, long long, double, std::string>;

// A cell of a held row as the statement takes it.
class HeldCell {
public:
    explicit HeldCell(void* context) : context_(context) {}
    void Null();
    void Integer(long long value);
    // Not a number is none, as the engine's arithmetic gives it.
    void Real(double value);
    // The text stays where it is while the statement runs: it is not copied.
    void Text(std::string_view value);
    // A value as a NUMERIC column keeps it: a double that is a whole number in the 64-bit range as
    // that number, a text as it is.
    void Number(const HeldValue& value);

private:
    void* context_;
};

class HeldRows {
public:
    virtual ~HeldRows() = default;
    virtual std::size_t Count() const = 0;
    // Gives column `column` of the row at `row` (from 0). Must not throw.
    virtual void Give(std::size_t row, int column, HeldCell& cell) const = 0;
};

// While it lives, `conn`'s statements read `rows` as the held rows' table; the rows held before
// come back after. A statement made by no program of ours (a view or trigger the account holds)
// cannot read the table; one that reads it while no rows are held fails. A file account only.
class HeldRowsScope {
public:
    HeldRowsScope(Connection& conn, const HeldRows& rows);
    ~HeldRowsScope();
    HeldRowsScope(const HeldRowsScope&) = delete;
    HeldRowsScope& operator=(const HeldRowsScope&) = delete;

    struct Slot;

private:
    Slot* slot_;
    const HeldRows* before_;
};

}  // namespace suite
