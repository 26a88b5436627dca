// The indexes a file account keeps for the balance's readers aside: each holds, in the order the
// readers sum in, exactly the columns they read, so that the engine reads no table record for
// them. A new file account has them; an older one gets them on upgrade. An account without them
// is read from its tables as before. A server account has none.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace db {

// The available quantity of a stock row whose columns are prefixed by `row` ("cs." or none): none
// on a stopped row. The stock index stores it as written here: a read that writes it so takes it
// from the index instead of working it out for every row.
std::string StockAvailable(const std::string& row);

// Makes both indexes where they are missing (nothing on a server).
void CreateBalanceReadIndexes(suite::Connection& conn);

// Whether the file account has the index `name`.
bool HasFileIndex(suite::Connection& conn, const std::string& name);

// The stock rows as the balance sums them: item, warehouse, on hand, available. Through the stock
// index they come by item, then warehouse, then row, as the grouped join takes them; else as stored.
std::string StockRowsRead(suite::Connection& conn);

// What a plan line occupies of the on-hand quantity as the balance counts it: `occupied`, but no
// more than the line still lacks (`lacking`, approved less issued) and never below 0. A line
// issued in full occupies nothing, whatever it kept (issuing takes the occupied quantity down
// only where outbound documents are held to it).
std::string CountedOccupation(const std::string& occupied, const std::string& lacking);
// The same of a plan line's own columns, unprefixed.
std::string CountedLineOccupation();

// The balanced (a requisition code or the no-purchase mark), open plan lines: plan ID, item,
// approved, issued, occupied as counted (CountedLineOccupation). Through their index by item and line, else through the index of the
// requisition codes.
std::string BalancedLinesRead(suite::Connection& conn);

}  // namespace db
