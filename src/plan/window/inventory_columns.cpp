#include "plan/window/inventory_columns.h"

namespace plan {

bool IsInventoryColumn(suite::Connection& conn, const std::string& field) {
    if (field.empty()) return false;
    // The columns of an empty read name the table's columns on either engine.
    return conn.Query("select * from inventory limit 0").FieldIndex(field) >= 0;
}

}  // namespace plan
