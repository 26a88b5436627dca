/*
 * Opens a connection only when it is closed, with its own connection string or else the login's;
 * error 3709 is thrown when both are empty.
 */
#include "entry/module_state.h"

namespace entry {

void EnsureOpen(suite::Connection& conn, const suite::Login* login) {
    if (conn.IsOpen()) return;
    std::string text = conn.ConnectionString();
    if (text.empty() && login) text = login->HxDbName();
    if (text.empty()) throw suite::Error(3709, "连接无法用于执行此操作。");
    conn.Open(text);
}

suite::Connection& OpenSharedConnection(ModuleState& m) {
    suite::Connection& conn = m.Conn();
    EnsureOpen(conn, m.session.login.get());
    return conn;
}

}  // namespace entry
