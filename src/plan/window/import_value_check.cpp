/*
 * Brings worksheet text into the form a field stores and tells why a text cannot stand there. The
 * field name picks the treatment through a set of number names and a set of date names; the two
 * quantity fields get extra handling on top. ImportValueText rewrites and ImportValueFault judges,
 * and neither calls the other, so a caller that needs both has to run both. Of all the checks, the
 * one on the unit needs the database.
 */
#include "plan/window/import_value_check.h"

#include <algorithm>
#include <set>

#include "suite/base/decimal.h"
#include "suite/base/kept_places.h"
#include "suite/base/typed_number.h"
#include "suite/db/typed_value.h"

namespace plan {
namespace {

const std::set<std::string> kNumberFields = {"iquantity", "inum",     "pfiquantity", "iinvexchrate", "pcost",
                                             "tcost",     "pprice",   "tprice",      "iinvrcost",    "iinvncost",
                                             "iinvsprice", "itaxrate"};
const std::set<std::string> kDateFields = {"dduedate", "ddate",     "dsdate",   "dedate",
                                           "dmadedate", "dvdate", "cdefine36", "cdefine37"};

bool IsQuantityField(const std::string& field) { return field == "iquantity" || field == "pfiquantity"; }

// A spreadsheet program shows and reckons with 15 significant digits; the digits a workbook keeps
// beyond them are the binary remainder of a sum (=0.1+0.2 is kept as 0.30000000000000004). A
// quantity is taken as the person saw it in the sheet.
constexpr int kShownDigits = 15;

// Counts from the first nonzero digit on, trailing zeros included: "0.00125" gives 3, and "1.20e5"
// gives 3 because the exponent is cut off first.
int SignificantDigits(const std::string& plain) {
    const std::string mantissa = plain.substr(0, plain.find_first_of("eE"));
    int count = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c < '0' || c > '9') continue;
        leading = leading && c == '0';
        count += leading ? 0 : 1;
    }
    return count;
}

std::string AsTheSheetShowsIt(const std::string& plain) {
    const std::optional<suite::Decimal> value = suite::Decimal::Parse(plain);
    if (!value || value->IsZero() || SignificantDigits(plain) <= kShownDigits) return plain;
    const suite::Decimal size = value->Sign() < 0 ? -*value : *value;
    // Whole digits use up part of the 15: 1234.5678901234567 has 4 of them, so 11 places remain
    // and it becomes 1234.56789012346.
    int places = kShownDigits;
    if (const long long whole = size.Truncate(); whole > 0) {
        places -= static_cast<int>(std::to_string(whole).size());
    } else {
        const std::string digits = size.ToString();  // "0.000125"
        // Zeros right after the point are not significant: in the sample the first nonzero digit
        // is at index 5, and 5 - 2 adds 3 places, 18 in all. Zero itself has returned above, so
        // the search finds a digit.
        places += static_cast<int>(digits.find_first_not_of("0.")) - 2;
    }
    // A whole part of 16 or more digits makes places negative, and the text then stays as it was.
    return places < 0 ? plain : value->Round(std::min(places, suite::Decimal::kScale)).ToString();
}

}  // namespace

bool IsNumberField(const std::string& field) { return kNumberFields.count(field) > 0; }
bool IsDateField(const std::string& field) { return kDateFields.count(field) > 0; }

std::string ImportValueText(const std::string& field, const std::string& text) {
    // Quantities are tested first because they are number fields too, and the next line would
    // return them unrounded.
    if (IsQuantityField(field)) return AsTheSheetShowsIt(suite::PlainTypedNumber(text));
    if (IsNumberField(field)) return suite::PlainTypedNumber(text);
    if (IsDateField(field)) return suite::DateTextAsStored(text);
    return text;
}

std::optional<suite::Decimal> ImportNumber(const std::string& text) {
    if (!suite::NumberFault(text).empty()) return std::nullopt;
    return suite::Decimal::Parse(suite::PlainTypedNumber(text));
}

std::string ImportValueFault(suite::Connection& conn, const std::string& field, const std::string& text,
                             int quantityPlaces) {
    if (text.empty()) return {};
    if (kDateFields.count(field))
        return suite::ReadsAsDate(text) ? std::string() : "不是有效的日期, 请写成 年-月-日, 如 2027-01-05";
    if (IsNumberField(field)) {
        std::string fault = suite::NumberFault(text);
        if (!fault.empty()) return fault + ", 请写数字, 如 1250.5 或 1,250.50";
        const suite::Decimal value = *suite::Decimal::Parse(text);
        const int sign = value.Sign();
        // Zero is refused for this quantity alone; pieces and the approved quantity may be 0.
        if (field == "iquantity" && sign <= 0) return "数量不能为0或负数";
        if (field == "inum" && sign < 0) return "件数不能为负数";
        if (field == "pfiquantity" && sign < 0) return "批复数量不能为负数";
        // A row is taken as typed or not at all: the quantity is not rounded behind the sheet's back.
        if (IsQuantityField(field))
            return suite::PlacesFault(value, quantityPlaces, "数量");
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
