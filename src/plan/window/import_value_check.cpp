#include "plan/window/import_value_check.h"

#include <set>

#include "suite/base/decimal.h"
#include "suite/base/typed_number.h"
#include "suite/db/typed_value.h"

namespace plan {
namespace {

const std::set<std::string> kNumberFields = {"iquantity", "inum",     "pfiquantity", "iinvexchrate", "pcost",
                                             "tcost",     "pprice",   "tprice",      "iinvrcost",    "iinvncost",
                                             "iinvsprice", "itaxrate"};
const std::set<std::string> kDateFields = {"dduedate", "ddate",     "dsdate",   "dedate",
                                           "dmadedate", "dvdate", "cdefine36", "cdefine37"};

}  // namespace

bool IsNumberField(const std::string& field) { return kNumberFields.count(field) > 0; }
bool IsDateField(const std::string& field) { return kDateFields.count(field) > 0; }

std::string ImportValueText(const std::string& field, const std::string& text) {
    if (IsNumberField(field)) return suite::PlainTypedNumber(text);
    if (IsDateField(field)) return suite::DateTextAsStored(text);
    return text;
}

std::optional<suite::Decimal> ImportNumber(const std::string& text) {
    if (!suite::NumberFault(text).empty()) return std::nullopt;
    return suite::Decimal::Parse(suite::PlainTypedNumber(text));
}

std::string ImportValueFault(suite::Connection& conn, const std::string& field, const std::string& text) {
    if (text.empty()) return {};
    if (kDateFields.count(field))
        return suite::ReadsAsDate(text) ? std::string() : "不是有效的日期, 请写成 年-月-日, 如 2027-01-05";
    if (IsNumberField(field)) {
        std::string fault = suite::NumberFault(text);
        if (!fault.empty()) return fault + ", 请写数字, 如 1250.5 或 1,250.50";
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
