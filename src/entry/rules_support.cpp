#include "entry/rules_support.h"

#include <cctype>

#include "suite/database.h"

namespace entry::rules {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// Reads 1 to `most` digits at `i`; false when there is none.
bool ReadNumber(const std::string& t, size_t& i, size_t most, int& out) {
    size_t start = i;
    out = 0;
    while (i < t.size() && IsDigit(t[i]) && i - start < most) out = out * 10 + (t[i++] - '0');
    return i > start;
}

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

std::string LowerKey(std::string key) {
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool IsUserDefinedKey(const std::string& fieldName) { return LowerKey(fieldName).find("define") != std::string::npos; }

SourceParts SplitRefSource(const std::string& refSource) {
    size_t comma = refSource.find(',');
    if (comma == std::string::npos) return {"", refSource};
    return {refSource.substr(0, comma), refSource.substr(comma + 1)};
}

bool ReadsAsDate(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(" \t");
    std::string t = text.substr(b, e - b + 1);
    size_t i = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadNumber(t, i, 4, year) || i != 4) return false;
    if (i >= t.size()) return false;
    char sep = t[i];
    if (sep != '-' && sep != '/' && sep != '.') return false;
    ++i;
    if (!ReadNumber(t, i, 2, month) || i >= t.size() || t[i] != sep) return false;
    ++i;
    if (!ReadNumber(t, i, 2, day)) return false;
    if (year < 1753 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return false;
    if (i == t.size()) return true;
    // An optional time of day.
    if (t[i] != ' ') return false;
    ++i;
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(t, i, 2, hour) || i >= t.size() || t[i] != ':') return false;
    ++i;
    if (!ReadNumber(t, i, 2, minute)) return false;
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!ReadNumber(t, i, 2, second)) return false;
    }
    return i == t.size() && hour < 24 && minute < 60 && second < 60;
}

bool ReadsAsNumber(const std::string& text) {
    try {
        return suite::Decimal::Parse(text).has_value();
    } catch (const std::exception&) {
        return false;  // out of range
    }
}

std::string DatePart(const std::string& text) {
    std::string t = suite::CanonicalDateText(text);
    return t.substr(0, t.find(' '));
}

}  // namespace entry::rules
