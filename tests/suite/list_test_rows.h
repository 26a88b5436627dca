// Row sets built in memory for the list and grid tests.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "suite/db/database.h"

namespace listtest {

// Fields by name and type number; a cell nullopt is NULL.
inline suite::Recordset MakeRows(const std::vector<std::pair<std::string, int>>& fields,
                                 const std::vector<std::vector<std::optional<std::string>>>& rows) {
    std::vector<suite::FieldInfo> infos;
    for (const auto& [name, type] : fields) {
        suite::FieldInfo f;
        f.name = name;
        f.type = type;
        infos.push_back(f);
    }
    std::vector<std::vector<suite::FieldValue>> values;
    for (const auto& row : rows) {
        std::vector<suite::FieldValue> cells;
        for (const auto& cell : row)
            cells.push_back(cell ? suite::FieldValue(suite::FieldValue::Kind::Text, *cell) : suite::FieldValue());
        values.push_back(std::move(cells));
    }
    return suite::Recordset(std::move(infos), std::move(values));
}

}  // namespace listtest
