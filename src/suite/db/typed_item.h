// An item a person names by typing its code or its name. A code names its item; a name names an
// item only where no other item has that name, so a name several items share is never taken for
// one of them: the answer lists them by code and model, for the person to type one's code.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

struct NamedItem {
    std::string code;     // the item's code; empty when the text names none or several
    std::string refusal;  // why the text names no one item, when several items have the name
};
NamedItem ItemNamedBy(Connection& conn, const std::string& text);

}  // namespace suite
