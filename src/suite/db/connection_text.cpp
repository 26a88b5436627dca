/*
 * Turns an account's connection text into its parts and back, for the file form and the server
 * form. Parse reads and checks; ToString writes, choosing the server form whenever `server` is
 * filled. OfAccountFile chains the two, while ForFolder fills the parts without Parse's checks.
 */
#include "suite/db/connection_text.h"

#include <cctype>
#include <sstream>

#include "suite/base/error.h"
#include "suite/base/text.h"
#include "suite/db/pg_session.h"

namespace suite {

ConnectionText ConnectionText::Parse(const std::string& text) {
    ConnectionText out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        item = Trim(item);
        if (item.empty()) continue;
        // Cut at the first '=' only, since a server's value may hold more of them: "server=host=h
        // dbname=d" gives the value "host=h dbname=d".
        size_t eq = item.find('=');
        if (eq == std::string::npos) throw Error(-1, "连接串格式错误");
        std::string key = Lower(Trim(item.substr(0, eq)));
        std::string value = Trim(item.substr(eq + 1));
        if (key == "account") out.account = value;
        else if (key == "system") out.system = value;
        else if (key == "workflow") out.workflow = value;
        else if (key == "meta") out.meta = value;
        else if (key == "acc") out.accId = value;
        else if (key == "server") out.server = value;
        else throw Error(-1, "连接串格式错误");
    }
    // Either part is enough. With both given the text counts as a server's, because IsServer looks
    // at `server` alone.
    if (out.account.empty() && out.server.empty()) throw Error(-1, "连接串未指定账套数据库");
    if (!out.server.empty()) out.server = CheckedServerText(out.server);
    if (out.accId.empty()) out.accId = "001";
    // The ID becomes part of a schema name in MetaSchema, so only letters, digits and underscores
    // pass. The cast matters: isalnum is undefined for a negative char.
    for (char c : out.accId)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw Error(-1, "连接串账套号错误");
    return out;
}

ConnectionText ConnectionText::ForFolder(const std::string& folder, const std::string& accId) {
    ConnectionText t;
    t.account = folder + "/account.db";
    t.system = folder + "/system.db";
    t.workflow = folder + "/workflow.db";
    t.meta = folder + "/meta.db";
    t.accId = accId;
    return t;
}

std::string ConnectionText::ToString() const {
    if (IsServer()) return "server=" + server + ";acc=" + accId;
    std::string s = "account=" + account;
    if (!system.empty()) s += ";system=" + system;
    if (!workflow.empty()) s += ";workflow=" + workflow;
    if (!meta.empty()) s += ";meta=" + meta;
    return s + ";acc=" + accId;
}

std::string ConnectionText::OfAccountFile(const std::string& text) {
    ConnectionText parts = Parse(text);
    if (parts.IsServer()) return text;
    parts.system.clear();
    parts.workflow.clear();
    parts.meta.clear();
    return parts.ToString();
}

}  // namespace suite
