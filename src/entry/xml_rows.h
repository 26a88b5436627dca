// The shared readers of single values from voucher documents.
//
// Documents and rows are those of suite/db/xml_document.h: a row is the pugi::xml_node of a `z:row`
// element and "the rows" are every `z:row` of the document in document order ("//z:row").
#pragma once

#include <string>

#include <pugixml.hpp>

namespace entry {

// The value of the row element's attribute named attrName in lower case, with leading and
// trailing spaces (blanks, as the module's Trim removes) cut off; "" when the attribute is
// absent, when the element is null, and on any other trouble. Never throws.
std::string GetAttrValue(pugi::xml_node element, const std::string& attrName);

// The value of the first row's attribute named exactly attrName (letter case counts), untrimmed;
// "" when the row has no such attribute. A document without rows throws suite::Error (91), for
// the caller's own error handling.
std::string GetRowValue(const pugi::xml_document& document, const std::string& attrName);

// As GetRowValue, of the row at position index (counted from 0). An index below 0 or at or beyond
// the number of rows throws suite::Error (91).
std::string GetRowValueAt(const pugi::xml_document& document, const std::string& attrName, int index);

}  // namespace entry
