// A row of a server result as the module reads it, nothing copied out: the values as the server
// sent them as text, an exact number without the trailing zeros of its scale, kinds and numbers
// as the embedded engine gives them.
#pragma once

#include <string_view>
#include <vector>

#include "suite/db/database.h"

struct pg_result;

namespace suite {

// Type numbers of the server's built-in types.
enum PgType : unsigned int {
    kPgBool = 16, kPgBytea = 17, kPgInt8 = 20, kPgInt2 = 21, kPgInt4 = 23, kPgText = 25, kPgFloat4 = 700,
    kPgFloat8 = 701, kPgBpchar = 1042, kPgVarchar = 1043, kPgDate = 1082, kPgTimestamp = 1114,
    kPgTimestampTz = 1184, kPgNumeric = 1700,
};

// Whether a column of the server's type `oid` holds text (`citext`: the code type's number).
inline bool IsTextType(unsigned int oid, unsigned int citext) {
    return oid == kPgText || oid == kPgVarchar || oid == kPgBpchar || oid == citext;
}

class PgRow : public SqlRow {
public:
    // `types`: the server type of each column.
    PgRow(const pg_result* result, const std::vector<unsigned int>& types) : result_(result), types_(types) {}
    void MoveTo(int row) { row_ = row; }

    int Size() const override { return static_cast<int>(types_.size()); }
    FieldValue::Kind Kind(int column) const override;
    std::string_view Text(int column) const override;
    long long Int(int column) const override;
    double Real(int column) const override;

private:
    const pg_result* result_;
    const std::vector<unsigned int>& types_;
    int row_ = 0;
};

// A computed column still untyped takes the type of its first value: `fields[i].type` for every
// column whose type is adEmpty and whose value in `row` is not NULL.
void TypeUntypedColumns(const SqlRow& row, std::vector<FieldInfo>& fields);

}  // namespace suite
