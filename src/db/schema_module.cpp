// The module's schema in one call, and the row-version triggers kept by triggers.
#include <string>

#include "db/balance_read_indexes.h"
#include "db/procedures_balance.h"
#include "db/schema.h"
#include "db/schema_parts.h"
#include "db/upgrade_notices.h"
#include "suite/base/text_replace.h"
#include "suite/db/server_schema.h"
#include "suite/db/suite_schema.h"

namespace db {
namespace schema_detail {
namespace {

// Two triggers per versioned table. Every insert and every update of a row takes the next value
// of the one counter qv_rowversion (id 1); the WHEN clause keeps the trigger's own update from
// firing it again. {table}, {key} and {column} are replaced per table below.
constexpr const char* kRowVersionTriggers = R"sql(
CREATE TRIGGER {table}_rv_ins AFTER INSERT ON {table}
BEGIN
  UPDATE qv_rowversion SET v = v + 1 WHERE id = 1;
  UPDATE {table} SET {column} = (SELECT v FROM qv_rowversion WHERE id = 1) WHERE {key} = NEW.{key};
END;
CREATE TRIGGER {table}_rv_upd AFTER UPDATE ON {table}
WHEN NEW.{column} IS OLD.{column}
BEGIN
  UPDATE qv_rowversion SET v = v + 1 WHERE id = 1;
  UPDATE {table} SET {column} = (SELECT v FROM qv_rowversion WHERE id = 1) WHERE {key} = NEW.{key};
END;
)sql";

struct VersionedTable {
    const char* table;
    const char* key;
    const char* column;
};

constexpr VersionedTable kVersionedTables[] = {
    {"qv_MaterialAppVouch", "id", "hxts"},     {"qv_MaterialAppVouchs", "autoid", "bhxts"},
    {"QV_Information", "id", "hxts"},          {"QV_Informations", "autoid", "bhxts"},
    {"qv_invdz", "id", "hxts"},                {"qv_whdep", "id", "hxts"},
};

}  // namespace

void CreateRowVersionTriggers(suite::Connection& conn) {
    for (const auto& t : kVersionedTables) {
        if (conn.Can().serverObjects) {
            suite::AttachServerRowVersionTrigger(conn, t.table, t.column);
            continue;
        }
        std::string sql = suite::ReplaceAll(kRowVersionTriggers, "{table}", t.table);
        sql = suite::ReplaceAll(sql, "{key}", t.key);
        sql = suite::ReplaceAll(sql, "{column}", t.column);
        conn.ExecuteScript(sql);
    }
}

}  // namespace schema_detail

void CreateModuleSchema(suite::Connection& conn) {
    schema_detail::CreatePlanTables(conn);
    CreateOpenLinesIndex(conn);
    CreateBalanceReadIndexes(conn);
    schema_detail::CreateBaseDataTables(conn);
    schema_detail::CreateWorkTables(conn);
    CreateUpgradeNoticeTable(conn);
    schema_detail::CreateItemMappingObjects(conn);
    schema_detail::CreateRowVersionTriggers(conn);
    schema_detail::CreateModuleViews(conn);
}

void CreateSchema(suite::Connection& conn) {
    const bool server = conn.Can().serverObjects;
    if (server) suite::PrepareServerDatabase(conn);
    suite::CreateSuiteSchema(conn);
    CreateModuleSchema(conn);
    if (server) suite::AttachServerKeyTriggers(conn);
}

}  // namespace db
