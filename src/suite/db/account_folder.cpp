/*
 * Tells from an account folder's files how to connect to its account, and writes the file that
 * marks a server account. The presence of that server file decides: without it the connection text
 * is built from the folder itself.
 */
#include "suite/db/account_folder.h"

#include <filesystem>
#include <fstream>

#include "suite/base/text_encoding.h"

namespace suite {

namespace fs = std::filesystem;

std::string AccountServerFile(const std::string& folder) { return (fs::path(folder) / "account.server").string(); }

std::string NewAccountFolderRefusal(const std::string& folder) {
    const std::string refusal = TextRefusal("账套目录 " + EscapedText(folder), folder);
    return refusal.empty() ? refusal : refusal + ", 请换一个名称";
}

// With an error code passed, exists does not throw; a path that cannot be examined counts as
// absent.
bool AccountFolderHoldsAccount(const std::string& folder) {
    std::error_code ec;
    return fs::exists(fs::path(folder) / "account.db", ec) || fs::exists(AccountServerFile(folder), ec);
}

ConnectionText AccountConnectionText(const std::string& folder, const std::string& accId) {
    std::error_code ec;
    const std::string file = AccountServerFile(folder);
    if (!fs::exists(file, ec)) return ConnectionText::ForFolder(folder, accId);
    std::ifstream in(file);
    std::string text;
    // Only the first line is read; an empty file fails here too.
    if (!in || !std::getline(in, text)) throw Error(-1, "无法读取账套服务器文件: " + file);
    ConnectionText parts = ConnectionText::Parse(text);
    if (!parts.IsServer()) throw Error(-1, "账套服务器文件未指定服务器: " + file);
    return parts;
}

std::string ServerTextForDatabase(const std::string& server, const std::string& database) {
    const size_t scheme = server.find("://");
    if (scheme == std::string::npos) return server + " dbname=" + database;  // the last keyword holds
    // Starting past "://" keeps its slashes from being taken for the path. "/old?sslmode=require"
    // becomes "/new?sslmode=require": the query is kept.
    const size_t path = server.find('/', scheme + 3);
    if (path == std::string::npos) return server + "/" + database;
    const size_t query = server.find('?', path);
    return server.substr(0, path + 1) + database + (query == std::string::npos ? "" : server.substr(query));
}

bool WriteAccountServerFile(const std::string& folder, const ConnectionText& text, std::string& err) {
    std::ofstream out(AccountServerFile(folder), std::ios::trunc);
    out << text.ToString() << "\n";
    // Flushing brings out a failed write; a file that could not be opened fails here as well.
    if (out.flush()) return true;
    err = "无法写入账套服务器文件: " + AccountServerFile(folder);
    return false;
}

}  // namespace suite
