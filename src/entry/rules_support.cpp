#include "entry/rules_support.h"

#include <cctype>

#include "suite/db/database.h"
#include "suite/db/typed_value.h"

namespace entry::rules {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }


}  // namespace

suite::Decimal CellNumber(const std::string& text) {
    std::string t;
    for (char c : text)
        if (!IsBlank(c)) t += c;
    size_t i = 0;
    std::string number;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) number += t[i++];
    bool digits = false;
    while (i < t.size() && IsDigit(t[i])) number += t[i++], digits = true;
    if (i < t.size() && t[i] == '.') {
        number += t[i++];
        while (i < t.size() && IsDigit(t[i])) number += t[i++], digits = true;
    }
    if (!digits) return suite::Decimal();
    if (i + 1 < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (t[j] == '+' || t[j] == '-') exponent += t[j++];
        size_t start = j;
        while (j < t.size() && IsDigit(t[j])) exponent += t[j++];
        if (j > start) number += exponent;
    }
    return suite::Decimal::FromText(number);
}

bool IsUserDefinedKey(const std::string& fieldName) { return Lower(fieldName).find("define") != std::string::npos; }

SourceParts SplitRefSource(const std::string& refSource) {
    size_t comma = refSource.find(',');
    if (comma == std::string::npos) return {"", refSource};
    return {refSource.substr(0, comma), refSource.substr(comma + 1)};
}

bool ReadsAsDate(const std::string& text) { return suite::ReadsAsDate(text); }

bool ReadsAsNumber(const std::string& text) { return suite::NumberFault(text).empty(); }

std::string DatePart(const std::string& text) {
    std::string t = suite::CanonicalDateText(text);
    return t.substr(0, t.find(' '));
}

}  // namespace entry::rules
