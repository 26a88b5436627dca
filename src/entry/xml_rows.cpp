/*
 * Reads single attributes of voucher rows, either leniently, with failures turned into empty text,
 * or strictly, with a missing row raised as an error.
 */
#include "xml_rows.h"

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/base/text.h"
#include "suite/db/xml_document.h"

namespace entry {
namespace {

// What reading a member of a row that is not there raises.
[[noreturn]] void NoRow() { suite::Broken("单据文档没有这一行"); }

std::string ValueOf(const pugi::xml_node& row, const std::string& attrName) {
    // A null pugixml node would yield "" here, making a missing row look like an absent attribute.
    if (!row) NoRow();
    return row.attribute(attrName.c_str()).value();
}

}  // namespace

std::string GetAttrValue(pugi::xml_node element, const std::string& attrName) {
    try {
        if (!element) return {};
        return suite::Trim(element.attribute(suite::Lower(attrName).c_str()).value(), " ");
    } catch (...) {
        return {};
    }
}

std::string GetRowValue(const pugi::xml_document& document, const std::string& attrName) {
    return ValueOf(suite::RowAt(document, 0), attrName);
}

std::string GetRowValueAt(const pugi::xml_document& document, const std::string& attrName, int index) {
    // Must precede the cast: -1 as size_t would become a huge position.
    if (index < 0) NoRow();
    return ValueOf(suite::RowAt(document, static_cast<size_t>(index)), attrName);
}

}  // namespace entry
