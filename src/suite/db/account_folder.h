// Where an account folder says its databases are: four files in the folder, or, when the folder
// holds the file `account.server`, an account on a database server. That file holds the server's
// connection text (never a password); a station reaches the server from any machine with it.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

std::string AccountServerFile(const std::string& folder);

// Why `folder` may not name a new account's folder, or empty text: a name with a control
// character, a directional or invisible one would act on the terminal of whoever lists the folder,
// or read as another name ("账套目录 i\u202eacc: 含有文字方向控制字符, 请换一个名称").
std::string NewAccountFolderRefusal(const std::string& folder);

// True when the folder holds an account of either kind.
bool AccountFolderHoldsAccount(const std::string& folder);

// The connection text of the account in `folder`; throws Error when its server file is unreadable
// or malformed.
ConnectionText AccountConnectionText(const std::string& folder, const std::string& accId = "001");

// The server text `server` (a libpq URL or keyword text) naming the database `database` instead.
std::string ServerTextForDatabase(const std::string& server, const std::string& database);

// Writes the server file of a new server account; false (with `err`) when it cannot.
bool WriteAccountServerFile(const std::string& folder, const ConnectionText& text, std::string& err);

}  // namespace suite
