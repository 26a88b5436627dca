// Row values of the database client: bound parameters, field metadata, the values of a row as it
// is read and static row sets.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "suite/base/decimal.h"

namespace suite {

struct Null {};
using Param = std::variant<Null, long long, std::string, Decimal>;
using Params = std::vector<Param>;

// A statement with its bound values.
struct Statement {
    std::string sql;
    Params params;
};

// The client's data-type numbers, by which builders and grids choose how to write a value.
enum AdoType {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adDouble = 5, adDate = 7, adBoolean = 11,
    adDecimal = 14, adBigInt = 20, adGUID = 72, adLongVarBinary = 205, adNumeric = 131,
    adDBTimeStamp = 135, adVarWChar = 202, adLongVarWChar = 203,
};
enum FieldAttribute { adFldUpdatable = 0x4, adFldFixed = 0x10, adFldIsNullable = 0x20 };

struct FieldInfo {
    std::string name;       // as the statement returns it (declared case)
    std::string declType;   // declared type, upper case; empty for computed columns
    std::string baseTable;  // table the column comes from; empty for computed columns
    int type = adEmpty;     // AdoType
    int attributes = 0;     // FieldAttribute flags
    bool IsNumeric() const;
    bool IsDate() const { return type == adDate || type == adDBTimeStamp; }
};

class FieldValue {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };
    FieldValue() = default;
    FieldValue(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    bool IsNull() const { return kind_ == Kind::Null; }
    Kind GetKind() const { return kind_; }
    const std::string& Text() const { return text_; }  // empty for NULL
    std::string TakeText() { return std::move(text_); }  // the text moved out (the value is spent)
    long long Int() const;                                // throws Error for NULL or non-number
    Decimal Dec() const;                                  // throws Error for NULL or non-number
    Decimal DecOrZero() const { return IsNull() ? Decimal() : Dec(); }

private:
    Kind kind_ = Kind::Null;
    std::string text_;
};

// A row of a statement while it is being read, valid only during the call it is handed to: each
// value as the engine holds it, nothing copied out.
class SqlRow {
public:
    virtual ~SqlRow() = default;
    virtual int Size() const = 0;
    virtual FieldValue::Kind Kind(int column) const = 0;
    // The value's text as Query gives it; empty for NULL.
    virtual std::string_view Text(int column) const = 0;
    // A number as the engine holds it: an Integer value by Int, a Real value by Real.
    virtual long long Int(int column) const = 0;
    virtual double Real(int column) const = 0;
    // Whether the texts of its numbers are the file engine's (EngineIntegerText, EngineRealText).
    virtual bool FileEngineNumbers() const { return false; }
};

// Rows handed to a server's bulk load (Connection::CopyIn), value by value in the load's columns.
class CopyRowWriter {
public:
    virtual ~CopyRowWriter() = default;
    // The next column's value as its text.
    virtual void Value(std::string_view text) = 0;
    virtual void Null() = 0;
    // After the row's last column; throws Error when the row has not every column.
    virtual void EndRow() = 0;
};

// The row's values copied out, into `values` (cleared first).
void ReadValues(const SqlRow& row, std::vector<FieldValue>& values);

// The type (AdoType) a computed column of a server's row set takes from its first value, of
// `kind`: adEmpty for NULL.
int TypeOfFirstValue(FieldValue::Kind kind);

// A static (client-side) row set: every row read at once, moved over freely.
class Recordset {
public:
    Recordset() = default;
    Recordset(std::vector<FieldInfo> fields, std::vector<std::vector<FieldValue>> rows);

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    int FieldIndex(const std::string& name) const;  // case-insensitive; -1 when absent

    bool Eof() const { return pos_ >= rows_.size(); }
    bool IsEmpty() const { return rows_.empty(); }
    long RecordCount() const { return static_cast<long>(rows_.size()); }
    size_t Position() const { return pos_; }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() { if (pos_ < rows_.size()) ++pos_; }
    void MoveLast() { pos_ = rows_.empty() ? 0 : rows_.size() - 1; }
    void MoveTo(size_t row) { pos_ = row; }

    // The current row's field; throws Error at EOF or for an unknown name.
    const FieldValue& Field(int index) const;
    const FieldValue& Field(const std::string& name) const;
    // Text of a field of the current row; empty for NULL.
    const std::string& Text(const std::string& name) const { return Field(name).Text(); }

    const std::vector<std::vector<FieldValue>>& Rows() const { return rows_; }
    // The rows moved out: the row set is empty afterwards (fields stay).
    std::vector<std::vector<FieldValue>> TakeRows() {
        pos_ = 0;
        return std::move(rows_);
    }

private:
    std::vector<FieldInfo> fields_;
    std::vector<std::vector<FieldValue>> rows_;
    size_t pos_ = 0;
};

}  // namespace suite
