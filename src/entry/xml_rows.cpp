#include "xml_rows.h"

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/db/xml_document.h"

namespace entry {
namespace {

// What reading a member of a row that is not there raises.
[[noreturn]] void NoRow() { suite::Broken("单据文档没有这一行"); }

std::string ValueOf(const pugi::xml_node& row, const std::string& attrName) {
    if (!row) NoRow();
    return row.attribute(attrName.c_str()).value();
}

}  // namespace

std::string GetAttrValue(pugi::xml_node element, const std::string& attrName) {
    try {
        if (!element) return {};
        std::string name = attrName;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        std::string value = element.attribute(name.c_str()).value();
        size_t b = value.find_first_not_of(' ');
        if (b == std::string::npos) return {};
        size_t e = value.find_last_not_of(' ');
        return value.substr(b, e - b + 1);
    } catch (...) {
        return {};
    }
}

std::string GetRowValue(const pugi::xml_document& document, const std::string& attrName) {
    return ValueOf(suite::RowAt(document, 0), attrName);
}

std::string GetRowValueAt(const pugi::xml_document& document, const std::string& attrName, int index) {
    if (index < 0) NoRow();
    return ValueOf(suite::RowAt(document, static_cast<size_t>(index)), attrName);
}

}  // namespace entry
