#include "plan/window/inventory_columns.h"

namespace plan {

bool IsInventoryColumn(suite::Connection& conn, const std::string& field) {
    if (field.empty()) return false;
    std::optional<suite::FieldValue> n =
        conn.Scalar("select count(*) from pragma_table_info('inventory') where lower(name)=lower(?)", {field});
    return n && n->Int() > 0;
}

}  // namespace plan
