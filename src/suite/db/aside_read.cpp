#include "suite/db/aside_read.h"

namespace suite {

// A role that may not see other roles' sessions sees no type of theirs: those are counted too, with
// the server's own processes among them, which errs on the side of reading on `conn`.
bool CanReadAsideOnServer(Connection& conn, bool callerTransaction, int sessions) {
    if (callerTransaction || conn.GetDialect() != Dialect::Server || conn.ConnectionString().empty()) return false;
    // Where the server will not tell, the reads stay on `conn`: they are only faster aside.
    try {
        const auto room = conn.Scalar(
            "select cast(current_setting('max_connections') as integer)"
            " - cast(current_setting('superuser_reserved_connections') as integer)"
            " - 2 * (select count(*) from pg_stat_activity"
            "        where backend_type = 'client backend' or backend_type is null)");
        return room && !room->IsNull() && room->Int() >= 2LL * sessions;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace suite
