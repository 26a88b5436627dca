/*
 * Guards access to the objects a module session holds and opens its shared database connection on
 * demand. Each accessor calls Require before it dereferences its member, so an unset one raises a
 * suite::Error naming it. The connection is instead created on first use, and OpenSharedConnection
 * opens it.
 */
#include "entry/session.h"

namespace entry {
namespace {

const char* NameOf(SessionMember member) {
    switch (member) {
        case SessionMember::Login: return "登录对象";
        case SessionMember::Business: return "业务对象";
        case SessionMember::Ui: return "界面对象";
        case SessionMember::Services: return "平台服务";
        case SessionMember::Windows: return "窗口登记";
    }
    return "";
}

bool Has(const Session& s, SessionMember member) {
    switch (member) {
        case SessionMember::Login: return s.login != nullptr;
        case SessionMember::Business: return s.business != nullptr;
        case SessionMember::Ui: return s.ui != nullptr;
        case SessionMember::Services: return s.services != nullptr;
        case SessionMember::Windows: return s.windows != nullptr;
    }
    return false;
}

}  // namespace

// Members are tested in the order given, and the first unset one is the one named.
void Session::Require(std::initializer_list<SessionMember> members) const {
    // Number 91 as before, so that handlers keyed on it still treat it as an unset object.
    for (SessionMember member : members)
        if (!Has(*this, member)) throw suite::Error(91, std::string("模块会话缺少") + NameOf(member) + ", 不能继续");
}

suite::Login& Session::Login() const {
    Require({SessionMember::Login});
    return *login;
}

suite::Business& Session::Business() const {
    Require({SessionMember::Business});
    return *business;
}

suite::Ui& Session::Ui() const {
    Require({SessionMember::Ui});
    return *ui;
}

suite::Services& Session::Services() const {
    Require({SessionMember::Services});
    return *services;
}

WindowRegistry& Session::Windows() const {
    Require({SessionMember::Windows});
    return *windows;
}

// Creates the connection object but does not open it; OpenSharedConnection does both.
suite::Connection& Session::Conn() {
    if (!conn) conn = std::make_unique<suite::Connection>();
    return *conn;
}

// A connection string already set on the connection wins over the login's database name. The login
// may be null as long as such a string exists; with neither, error 3709 is raised.
void EnsureOpen(suite::Connection& conn, const suite::Login* login) {
    if (conn.IsOpen()) return;
    std::string text = conn.ConnectionString();
    if (text.empty() && login) text = login->HxDbName();
    if (text.empty()) throw suite::Error(3709, "连接无法用于执行此操作。");
    conn.Open(text);
}

suite::Connection& OpenSharedConnection(Session& session) {
    suite::Connection& conn = session.Conn();
    // The raw pointer is passed instead of calling Login(), which would raise error 91 even when
    // the connection is open or has its own string.
    EnsureOpen(conn, session.login.get());
    return conn;
}

}  // namespace entry
