// The connection text that names an account's databases.
//
// Connection text: "account=F;system=F;workflow=F;meta=F;acc=ID" (keys in any order). The three
// other files are attached as hxsystem, q9workflow and hxmeta_<acc>. The text names files only.
//
// An account on a database server: "server=URL;acc=ID", URL a libpq connection URL or keyword
// text. The four databases are schemas of that one server database (the account's tables in
// public, hxsystem, q9workflow, hxmeta_<acc>), so qualified names mean the same on both. The text
// never holds a password: libpq's password file or environment supplies it.
#pragma once

#include <string>

namespace suite {

struct ConnectionText {
    std::string account, system, workflow, meta, server, accId;

    static ConnectionText Parse(const std::string& text);  // throws Error on a malformed text
    static ConnectionText ForFolder(const std::string& folder, const std::string& accId);
    std::string ToString() const;
    // The same account without the suite's files beside it (a server's text unchanged): a reader
    // of the account's own tables opens less.
    static std::string OfAccountFile(const std::string& text);
    std::string MetaSchema() const { return "hxmeta_" + accId; }
    bool IsServer() const { return !server.empty(); }
};

}  // namespace suite
