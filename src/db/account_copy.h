// Moving an account of database files onto a database server.
#pragma once

#include <string>
#include <vector>

namespace db {

// Copies the account in folder `from` (its four database files) into the empty server database
// `server` with every row and row version, and makes folder `to` name it (account.server). The
// schema is made as for a new account, tables the old account made later (project classes)
// from their own definitions; the rows keep their keys and row versions, and the next row
// version follows the copied ones. One transaction on the server: on failure nothing is left
// there. Refuses (false, `err` says why) when `from` holds no account of files, `to` holds an
// account already or the server database does. An account an earlier program made is upgraded
// first (db::UpgradeAccount); `upgraded` (when given) receives what that changed.
bool CopyAccountToServer(const std::string& from, const std::string& server, const std::string& to, std::string& err,
                         std::vector<std::string>* upgraded = nullptr);

}  // namespace db
