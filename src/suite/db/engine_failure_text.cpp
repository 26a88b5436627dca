/*
 * Puts a plain cause before the engine's message for a few known failures, so that the original
 * text still reaches the reader.
 */
#include "suite/db/engine_failure_text.h"

#include <sqlite3.h>

namespace suite {

std::string ExplainedEngineFailure(int code, const std::string& message) {
    if (code < 0) return message;  // the client's own numbers
    // The low byte is the primary code: extended code 261 (SQLITE_BUSY_RECOVERY) gives 5,
    // SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "数据库正忙: 其他站点正在写入, 等待超时, 请稍后再试 (" + message + ")";
        case SQLITE_FULL:
            return "账套所在磁盘已满, 数据未能写入 (" + message + ")";
        case SQLITE_READONLY:
            return "账套文件只读, 数据未能写入 (" + message + ")";
        default:
            return message;
    }
}

}  // namespace suite
