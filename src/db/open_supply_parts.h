// The open supply of a file account summed in parts side by side: the requisition lines split into
// ranges of their key (db::OpenLineReads), each range read on a connection of its own, the ranges'
// sums then added in the order of the ranges.
#pragma once

#include <optional>
#include <string>

#include "db/open_supply.h"
#include "db/procedures_balance.h"

namespace db {

// The sums that one pass over the lines as they are stored gives, read in `parts` ranges, the first
// on `conn` and each other on a reader aside of the account `connectionText` opens (none without
// it); `parts` 0 chooses by the number of lines, none below a couple of hundred thousand. The first
// range adds its lines as one pass does; a later range's whole sums add to it exactly. Where that
// is not enough to give what one pass gives (a later range's value that is not whole, a sum that
// could pass the 64-bit range on the way), none, and the caller reads in one pass.
std::optional<OpenSupply::Sums> SumsInParts(suite::Connection& conn, const OpenLineReads& reads,
                                             const std::string& connectionText, int parts);

}  // namespace db
