// The mapping of single inventory items to material sub-item indicators, kept apart from the
// class mapping qv_invdz: every reader of an item's indicator goes through the classes, and an
// item code in qv_invdz would be taken for a class code.
#include "db/schema_parts.h"

namespace db::schema_detail {
namespace {

constexpr const char* kItemMapping = R"sql(
CREATE TABLE qv_invdzitem (
    id INTEGER PRIMARY KEY,
    cfxcode VARCHAR(10) COLLATE NOCASE NOT NULL,
    cinvcode VARCHAR COLLATE NOCASE NOT NULL,
    creserve TEXT
);
CREATE UNIQUE INDEX IX_qv_invdzitem_cinvcode ON qv_invdzitem (cinvcode);
CREATE INDEX IX_qv_invdzitem_cfxcode ON qv_invdzitem (cfxcode);
)sql";

}  // namespace

// Made with the module's other views (schema_views.cpp), so that an upgrade makes it anew with them.
extern const char* const kItemMappingView = R"sql(
CREATE VIEW v_qv_invdzitem AS
SELECT z.id, z.cfxcode, f.cfxname, f.cmemo, z.cinvcode, i.cinvname, i.cinvstd, i.cinvccode
FROM qv_invdzitem z
LEFT JOIN qv_invfx f ON f.cfxcode = z.cfxcode
LEFT JOIN inventory i ON i.cinvcode = z.cinvcode;
)sql";

void CreateItemMappingObjects(suite::Connection& conn) { conn.ExecuteScript(kItemMapping); }

}  // namespace db::schema_detail
