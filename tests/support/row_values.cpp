/*
 * Collects column values in the order first set and turns them into one parameterized insert. Set,
 * SetText and Find share SameName, so a column has one entry however its name is cased.
 */
#include "support/row_values.h"

#include <algorithm>
#include <cctype>

namespace testsupport {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void RowValues::Set(const std::string& column, suite::Param value) {
    // Replacing in place keeps the column from appearing twice in the insert: "cCode" after
    // "ccode" changes the value but keeps the first spelling and position.
    for (auto& [name, v] : columns_)
        if (SameName(name, column)) {
            v = std::move(value);
            return;
        }
    columns_.emplace_back(column, std::move(value));
}

void RowValues::SetText(const std::string& column, const std::string& text) { Set(column, TextOrNull(text)); }

suite::Param TextOrNull(const std::string& text) {
    if (text.empty()) return suite::Null{};
    return text;
}

// The pointer leads into columns_, so a later Set that adds a column may invalidate it.
const suite::Param* RowValues::Find(const std::string& column) const {
    for (const auto& [name, v] : columns_)
        if (SameName(name, column)) return &v;
    return nullptr;
}

void RowValues::InsertInto(suite::Connection& db, const std::string& table) const {
    std::string names, marks;
    suite::Params params;
    // One loop builds names, marks and params, so the n-th mark belongs to the n-th column.
    for (const auto& [name, v] : columns_) {
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(v);
    }
    db.Execute("insert into " + table + " (" + names + ") values (" + marks + ")", params);
}

long long NextKey(suite::Connection& db, const std::string& table, const std::string& column) {
    // max over an empty table gives NULL, hence 1. Keys 1 and 7 give 8: gaps are not filled, and
    // nothing is reserved until a row is inserted.
    auto last = db.Scalar("select max(" + column + ") from " + table);
    return last && !last->IsNull() ? last->Int() + 1 : 1;
}

}  // namespace testsupport
