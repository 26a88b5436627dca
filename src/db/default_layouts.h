// The default column layouts of the module's lists, stored under the empty user for each list
// key: readable captions, a working order and widths, number decimals from the account's options,
// and the technical columns (ids, row versions, work columns) hidden.
#pragma once

#include <string>
#include <vector>

#include "suite/console/column_layout.h"
#include "suite/db/database.h"

namespace db {

// The list keys that have a default layout.
std::vector<std::string> DefaultLayoutKeys();

// The default layout of a list key on this account (captions from the cards' items where they
// have one, decimals from its options); empty for a key without one.
suite::ColumnLayout DefaultLayout(suite::Connection& conn, const std::string& key);

// Stores the default layout of every key that has none yet; a layout already stored (a person's
// or a default) stays as it is. Account set-up runs it, and so does every opening of an account.
void SeedDefaultLayouts(suite::Connection& conn);

}  // namespace db
