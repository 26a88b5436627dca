/*
 * Selects the engine's message by the connection's dialect, with SQLite's wording for anything but
 * Server, inside one fixed sentence.
 */
#include "support/busy_reason.h"

namespace testsupport {

std::string BusyReason(const suite::Connection& db) {
    const char* engine = db.GetDialect() == suite::Dialect::Server ? "canceling statement due to lock timeout"
                                                                   : "database is locked";
    return std::string("数据库正忙: 其他站点正在写入, 等待超时, 请稍后再试 (") + engine + ")";
}

}  // namespace testsupport
