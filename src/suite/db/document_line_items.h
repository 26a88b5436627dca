// A line that names another document's line (a stock line its plan line, a receipt line its order
// line) is a line of the same item: what it issues, requests or receives is counted on that line,
// so a line of another item would put its quantity on the wrong line.
#pragma once

#include <string>

#include "suite/db/database.h"
#include "suite/db/document_line_numbers.h"

namespace suite {

// Why a line of `itemCode` may not name the line of `key`, naming that line by its number within
// its document and the item it holds: "Tavrel单[0000000006]第1行是 0201004 深沟球轴承, 不是 0202001".
// Empty when the line holds that item, when `itemCode` is blank (the line names no item yet), or
// when no line has the key (that is the link's own refusal).
std::string LineItemProblem(Connection& conn, NumberedDocument kind, long long key, const std::string& itemCode);

}  // namespace suite
