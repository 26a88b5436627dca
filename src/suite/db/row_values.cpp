/*
 * Turns the texts that row values are kept as into numbers, finds a row set's fields by name or
 * position, and copies out a row being read. A value stays text until Int or Dec parses it.
 */
#include "suite/db/row_values.h"

#include <sqlite3.h>

#include "suite/base/error.h"

namespace suite {

bool FieldInfo::IsNumeric() const {
    switch (type) {
        case adSmallInt: case adInteger: case adDouble: case adDecimal: case adBigInt: case adNumeric:
            return true;
        default:
            return false;
    }
}

long long FieldValue::Int() const {
    if (kind_ == Kind::Integer) return std::stoll(text_);
    // Other kinds go through Decimal and lose their fraction: a text "2.9" gives 2.
    auto d = Decimal::Parse(text_);
    if (!d) throw Error(13, "类型不匹配: '" + text_ + "'");
    return d->Truncate();
}

Decimal FieldValue::Dec() const {
    auto d = Decimal::Parse(text_);
    if (!d) throw Error(13, "类型不匹配: '" + text_ + "'");
    return *d;
}

Recordset::Recordset(std::vector<FieldInfo> fields, std::vector<std::vector<FieldValue>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

int Recordset::FieldIndex(const std::string& name) const {
    // Where two columns share a name, the first one wins.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (sqlite3_stricmp(fields_[i].name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

const FieldValue& Recordset::Field(int index) const {
    // Checked before the row is touched: an empty row set is at its end from the start.
    if (Eof()) throw Error(3021, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除");
    if (index < 0 || index >= FieldCount()) throw Error(3265, "在对应所需名称或序数的集合中，未找到项目");
    return rows_[pos_][static_cast<size_t>(index)];
}

const FieldValue& Recordset::Field(const std::string& name) const {
    // The name is looked up first, so an unknown one gives 3265 even past the last row.
    int i = FieldIndex(name);
    if (i < 0) throw Error(3265, "在对应所需名称或序数的集合中，未找到项目: " + name);
    return Field(i);
}

void ReadValues(const SqlRow& row, std::vector<FieldValue>& values) {
    // Clearing keeps the vector's storage for reuse from row to row.
    values.clear();
    values.reserve(static_cast<size_t>(row.Size()));
    for (int i = 0; i < row.Size(); ++i) {
        const FieldValue::Kind kind = row.Kind(i);
        if (kind == FieldValue::Kind::Null)
            values.emplace_back();
        else
            values.emplace_back(kind, std::string(row.Text(i)));
    }
}

}  // namespace suite
