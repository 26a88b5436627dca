/*
 * Creates the tables of an account by running the schema parts one after another on the caller's
 * connection, the service tables last. Tables for single project classes are made separately, once
 * their code has passed a check.
 */
#include "suite/db/suite_schema.h"

#include <cctype>

#include "suite/db/suite_schema_services.h"

namespace suite {

void CreateSuiteSchema(Connection& conn) {
    const ConnectionText& parts = conn.Parts();
    // Checked before the first object is created; a server connection is exempt from naming these
    // databases.
    if (!parts.IsServer() && (parts.system.empty() || parts.workflow.empty() || parts.meta.empty()))
        throw DbError(-1, "连接串未指定系统、工作流或元数据数据库, 不能建立账套结构");
    suite_schema_detail::CreateBaseDataObjects(conn);
    suite_schema_detail::CreateDocumentObjects(conn);
    suite_schema_detail::CreateTemplateObjects(conn);
    suite_schema_detail::CreateAttachedObjects(conn);
    CreateServiceTables(conn);
}

bool IsProjectClassCode(const std::string& classCode) {
    // The code becomes part of a table name, where no value can be bound, so only letters and
    // digits pass.
    bool valid = !classCode.empty() && classCode.size() <= 20;
    for (char c : classCode)
        if (!std::isalnum(static_cast<unsigned char>(c))) valid = false;
    return valid;
}

void CreateProjectClassTable(Connection& conn, const std::string& classCode) {
    if (!IsProjectClassCode(classCode)) throw Error(-1, "项目大类编码错误: " + classCode);
    // Without IF NOT EXISTS, a second call for the same class fails.
    conn.ExecuteScript("CREATE TABLE fitemss" + classCode +
                       " (\n"
                       "    citemcode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,\n"
                       "    citemname VARCHAR(60) COLLATE NOCASE,\n"
                       "    bclose BOOLEAN DEFAULT 0\n"
                       ");");
}

}  // namespace suite
