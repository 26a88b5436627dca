#include "plan/window/import_value_check.h"

#include <set>

#include "suite/base/decimal.h"
#include "suite/db/typed_value.h"

namespace plan {
namespace {

const std::set<std::string> kNumberFields = {"iquantity", "inum",     "pfiquantity", "iinvexchrate", "pcost",
                                             "tcost",     "pprice",   "tprice",      "iinvrcost",    "iinvncost",
                                             "iinvsprice", "itaxrate"};
const std::set<std::string> kDateFields = {"dduedate", "ddate",     "dsdate",   "dedate",
                                           "dmadedate", "dvdate", "cdefine36", "cdefine37"};

bool Digits(const std::string& text, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

bool IsNumberField(const std::string& field) { return kNumberFields.count(field) > 0; }
bool IsDateField(const std::string& field) { return kDateFields.count(field) > 0; }

std::string ImportValueText(const std::string& field, const std::string& text) {
    if (IsNumberField(field)) return WithoutThousands(text);
    if (IsDateField(field)) return suite::DateTextAsStored(text);
    return text;
}

std::optional<suite::Decimal> ImportNumber(const std::string& text) {
    if (!suite::NumberFault(WithoutThousands(text)).empty()) return std::nullopt;
    return suite::Decimal::Parse(WithoutThousands(text));
}

std::string WithoutThousands(const std::string& text) {
    size_t begin = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    size_t point = text.find('.');
    size_t end = point == std::string::npos ? text.size() : point;
    size_t comma = text.find(',', begin);
    if (comma == std::string::npos || comma > end) return text;
    // One to three digits, then groups of ",ddd", then an optional fraction of digits.
    if (comma - begin < 1 || comma - begin > 3 || !Digits(text, begin, comma)) return text;
    for (size_t at = comma; at < end; at += 4)
        if (text[at] != ',' || at + 4 > end || !Digits(text, at + 1, at + 4)) return text;
    if (point != std::string::npos && !Digits(text, point + 1, text.size())) return text;
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    return plain;
}

std::string ImportValueFault(suite::Connection& conn, const std::string& field, const std::string& text) {
    if (text.empty()) return {};
    if (kDateFields.count(field)) return suite::ReadsAsDate(text) ? std::string() : "不是有效的日期";
    if (IsNumberField(field)) {
        std::string fault = suite::NumberFault(text);
        if (!fault.empty()) return fault;
        const int sign = suite::Decimal::Parse(text)->Sign();
        if (field == "iquantity" && sign <= 0) return "数量不能为0或负数";
        if (field == "inum" && sign < 0) return "件数不能为负数";
        if (field == "pfiquantity" && sign < 0) return "批复数量不能为负数";
        return {};
    }
    if (field == "cinvm_unit") {
        std::optional<suite::FieldValue> found =
            conn.Scalar("select count(*) from computationunit where ccomunitname=?", {text});
        if (!found || found->Int() == 0) return "计量单位找不到";
    }
    return {};
}

}  // namespace plan
