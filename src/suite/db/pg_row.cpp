/*
 * Reads one row of a server result through the text the server sent. Text trims exact numbers, and
 * Int and the numeric case of Kind build on it, while Real parses the raw text. The row is the one
 * last set with MoveTo; the result and the type list are only referred to, so both must outlive
 * the reader.
 */
#include "suite/db/pg_row.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string>

namespace suite {
namespace {

// The server's exact numbers keep their scale ("12.50"); shown and compared as the embedded
// engine gives them: no trailing zeros, integral values as integers.
std::string_view TrimmedNumber(std::string_view text) {
    // Without a point the zeros count, so 100 stays 100; with one, 12.50 becomes 12.5, 12.00
    // becomes 12 and -0.00 becomes 0.
    if (text.find('.') == std::string_view::npos || text.find_first_of("eE") != std::string_view::npos) return text;
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    if (text == "-0") return "0";
    return text;
}

}  // namespace

FieldValue::Kind PgRow::Kind(int column) const {
    if (PQgetisnull(result_, row_, column)) return FieldValue::Kind::Null;
    switch (types_[static_cast<size_t>(column)]) {
        case kPgInt2: case kPgInt4: case kPgInt8: return FieldValue::Kind::Integer;
        case kPgFloat4: case kPgFloat8: return FieldValue::Kind::Real;
        case kPgNumeric:
            // Decided value by value: the same column gives Integer for 12.00 and Real for 12.50.
            return Text(column).find('.') == std::string_view::npos ? FieldValue::Kind::Integer : FieldValue::Kind::Real;
        case kPgBytea: return FieldValue::Kind::Blob;
        default: return FieldValue::Kind::Text;
    }
}

std::string_view PgRow::Text(int column) const {
    const std::string_view text(PQgetvalue(result_, row_, column), static_cast<size_t>(PQgetlength(result_, row_, column)));
    return types_[static_cast<size_t>(column)] == kPgNumeric ? TrimmedNumber(text) : text;
}

long long PgRow::Int(int column) const { return FieldValue(Kind(column), std::string(Text(column))).Int(); }

// Trailing zeros don't change the number, so no trimming is needed; a null arrives as empty text
// and reads as 0.
double PgRow::Real(int column) const { return std::strtod(PQgetvalue(result_, row_, column), nullptr); }

int TypeOfFirstValue(FieldValue::Kind kind) {
    switch (kind) {
        // Leaves the column untyped, so a later row can still set it.
        case FieldValue::Kind::Null: return adEmpty;
        case FieldValue::Kind::Integer: return adBigInt;
        case FieldValue::Kind::Real: return adNumeric;
        default: return adVarWChar;
    }
}

void TypeUntypedColumns(const SqlRow& row, std::vector<FieldInfo>& fields) {
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c].type == adEmpty) fields[c].type = TypeOfFirstValue(row.Kind(static_cast<int>(c)));
}

}  // namespace suite
