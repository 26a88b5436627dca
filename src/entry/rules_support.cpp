/*
 * Small helpers with which entry rules read cell texts as numbers or dates and take field names
 * and sources apart, mostly by handing the text to the suite's shared parsers.
 */
#include "entry/rules_support.h"

#include "suite/base/typed_number.h"
#include "suite/db/database.h"
#include "suite/db/typed_value.h"

namespace entry::rules {

suite::Decimal CellNumber(const std::string& text) { return suite::TypedNumberValue(text); }

bool IsUserDefinedKey(const std::string& fieldName) { return Lower(fieldName).find("define") != std::string::npos; }

SourceParts SplitRefSource(const std::string& refSource) {
    size_t comma = refSource.find(',');
    if (comma == std::string::npos) return {"", refSource};
    // Later commas stay in the second part: "A,B,C" gives "A" and "B,C".
    return {refSource.substr(0, comma), refSource.substr(comma + 1)};
}

bool ReadsAsDate(const std::string& text) { return suite::ReadsAsDate(text); }

bool ReadsAsNumber(const std::string& text) { return suite::NumberFault(text).empty(); }

std::string DatePart(const std::string& text) {
    std::string t = suite::CanonicalDateText(text);
    // Without a blank, find gives npos and substr keeps the whole text.
    return t.substr(0, t.find(' '));
}

}  // namespace entry::rules
