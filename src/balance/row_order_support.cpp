/*
 * Types the columns a read announced without a type, once the rows' final order is known, and
 * finds the ordering columns by name. Kinds lie row by row in one flat vector, so rows must be
 * added and appended in the sequence that the places given to TypedIn count.
 */
#include "balance/row_order_support.h"

#include "suite/base/text.h"

namespace balance {

FirstValueTypes::FirstValueTypes(const std::vector<suite::FieldInfo>& fields) : fields_(fields) {
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c].type == suite::adEmpty) untyped_.push_back(static_cast<int>(c));
}

void FirstValueTypes::Add(const suite::SqlRow& row) {
    for (int c : untyped_) kinds_.push_back(static_cast<std::uint8_t>(row.Kind(c)));
}

void FirstValueTypes::Append(const FirstValueTypes& later) {
    kinds_.insert(kinds_.end(), later.kinds_.begin(), later.kinds_.end());
}

std::vector<suite::FieldInfo> FirstValueTypes::TypedIn(const std::vector<size_t>& order) const {
    std::vector<suite::FieldInfo> fields = fields_;
    for (size_t u = 0; u < untyped_.size(); ++u) {
        for (size_t at : order) {
            // With two untyped columns, row 3 and u = 1 read kinds_[3 * 2 + 1].
            const auto kind = static_cast<suite::FieldValue::Kind>(kinds_[at * untyped_.size() + u]);
            const int type = suite::TypeOfFirstValue(kind);
            // Kinds that give no type are passed over; a column with no other kind stays adEmpty.
            if (type == suite::adEmpty) continue;
            fields[static_cast<size_t>(untyped_[u])].type = type;
            break;
        }
    }
    return fields;
}

namespace {

// lowerName must already be lower case; the first match wins.
int ColumnNamed(const std::vector<suite::FieldInfo>& fields, const char* lowerName) {
    for (size_t c = 0; c < fields.size(); ++c)
        if (suite::Lower(fields[c].name) == lowerName) return static_cast<int>(c);
    return -1;
}

}  // namespace

ListOrderColumns::ListOrderColumns(const std::vector<suite::FieldInfo>& fields)
    : code(ColumnNamed(fields, "cinvcode")),
      date(ColumnNamed(fields, "dduedate")),
      plan(ColumnNamed(fields, "ccode")),
      line(ColumnNamed(fields, "autoid")) {}

}  // namespace balance
