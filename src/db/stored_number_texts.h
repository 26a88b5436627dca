// Numbers as a file account keeps them. A file account's number columns take any text, and an
// earlier program wrote some there (a stock line's "1,250.50"); the engine's sums and comparisons
// read such a text by its leading digits ("1,000" as 1, "abc" as 0). A reader of such a column
// sums only the values stored as numbers and reads the texts by the one rule of typed numbers, or
// refuses naming them, before it computes anything. A server account's typed columns refuse such
// texts, so nothing is looked for there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/db/database.h"

namespace db {

// A stored text where a number belongs, as a person finds it.
struct StoredNumberText {
    std::string row;     // "Tavrel单[0000000005]第12行"
    std::string column;  // the column's caption ("数量")
    std::string text;    // as stored
};

// A figure refused because a row holds a text that is no number where the figure reads one.
class StoredNumberRefusal : public suite::Error {
public:
    explicit StoredNumberRefusal(const std::string& description) : suite::Error(13, description) {}
};

// Whether the account's number columns may hold texts (a file account).
bool NumbersMayBeTexts(const suite::Connection& conn);

// The condition that `column` holds a text other than blanks; for file accounts only.
std::string HoldsText(const std::string& column);

// `column` where it holds a number, else NULL: what a sum adds before the texts are read by the
// rule. `column` itself on a server.
std::string StoredNumberOnly(const suite::Connection& conn, const std::string& column);

// An aggregate: how many rows hold a text in `column` (blanks too: the readers then look at the
// texts that are not blank); 0 on a server.
std::string StoredTextCount(const suite::Connection& conn, const std::string& column);

// Where plan line `line` (an alias of qv_MaterialAppVouchs) stands in its plan, 1 for the first:
// an expression for the few rows a check names.
std::string PlanLinePosition(const std::string& line);
std::string PlanLineName(const std::string& planCode, const std::string& position);

// The sum of `column` over the rows of `from` (a from clause with its where condition, `params`
// bound), the texts among them read by the rule of typed numbers: a text that is no number is
// refused naming the row (`rowName`, an expression of it) and `caption`. None when no row holds
// a value.
std::optional<suite::Decimal> SumStoredNumbers(suite::Connection& conn, const std::string& column,
                                               const std::string& from, const suite::Params& params,
                                               const std::string& rowName, const std::string& caption,
                                               const std::string& purpose);

// The value of a stored text by the rule of typed numbers; StoredNumberRefusal naming it when it
// is none.
suite::Decimal StoredTextValue(const StoredNumberText& found, const std::string& purpose);

// The refusal of the texts found where a set-wise computation (`purpose`, "需求汇总") reads
// numbers: each named, with what to do. Throws StoredNumberRefusal; nothing when none was found.
void RefuseStoredTexts(const std::vector<StoredNumberText>& found, const std::string& purpose);

}  // namespace db
