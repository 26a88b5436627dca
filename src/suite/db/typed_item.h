// An item a person names by typing its code or its name. A code names its item; a name names an
// item only where no other item has that name (compared as item_index.h says, as an import's rows
// are), so a name several items share is never taken for one of them: the answer lists them by
// code and model, for the person to type one's code.
#pragma once

#include <string>

#include "suite/db/database.h"
#include "suite/db/item_index.h"

namespace suite {

struct NamedItem {
    std::string code;     // the item's code; empty when the text names none or several
    std::string refusal;  // why the text names no one item, when several items have the name
};
NamedItem ItemNamedBy(Connection& conn, const std::string& text);

// Items as a refusal lists them: the first few by code, each with its model
// ("0201004 6205, 0201005 6308"), " 等" when there are more.
struct ItemsFound {
    long long count = 0;
    std::string code;      // the item's code when there is exactly one
    std::string listed;
    bool modelsDiffer = false;  // whether the listed items have more than one model
};
ItemsFound ListItems(const std::vector<const IndexedItem*>& items);

}  // namespace suite
