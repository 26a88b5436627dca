// Numbers an earlier program wrote as texts into a file account's number columns ("1,250.50" in a
// stock line), which the engine's sums read by their leading digits. The upgrade stores every such
// text that the rule of typed numbers reads (suite/base/typed_number.h) as the number it is and
// names the rows it changed, and a blank text as nothing typed (NULL, as the program stores it);
// a text the rule does not read ("1x", "abc") is left as it stands and named, for a person to
// correct: nothing is guessed. A server account's typed columns hold no
// texts: nothing is done there.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace db {

// Inside the caller's transaction, over every table of the account but the balance's work tables,
// which every summary fills anew. One sentence per column changed and one per column holding texts
// left, each naming its rows.
std::vector<std::string> StoreNumberTexts(suite::Connection& conn);

}  // namespace db
