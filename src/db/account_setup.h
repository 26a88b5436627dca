// Account set-up: the four database files of an account in one folder, the schema and the rows
// a new account has; optionally a small demo company to work with.
#pragma once

#include <string>

namespace db {

// The calendar year of the machine's clock: the year of an account set up without one.
int CurrentYear();

// Creates folder/account.db, system.db, workflow.db and meta.db (connection text
// suite::ConnectionText::ForFolder(folder, "001")), the schema (db::CreateSchema) and the rows
// every account needs: every option row the module reads, qv_rowversion (1, 0), the twelve
// accounting periods of the year, ky_version, the set-up marker ky_menu 'KY12', the user "demo"
// (not restricted by data rights), numbering rules and filter definitions of the module's cards,
// the cards and templates the module opens, the suite's dictionaries, the module's roles with
// their function rights and the plan's approval flow, defined and not released
// (module_roles.cpp). Without `empty`, adds the demo company (demo_company.cpp).
//
// The folder is created when missing. Refuses (false, `err` says why) when one of the four files
// exists already, or when the folder's name may not be a new account's
// (suite::NewAccountFolderRefusal). On failure nothing is left behind of the files it created. The three-argument
// form uses the current calendar year of the machine's clock.
bool InitAccount(const std::string& folder, bool empty, std::string& err);
bool InitAccount(const std::string& folder, bool empty, int year, std::string& err);

// The same account on a database server: `server` (a libpq URL or keyword text without a
// password) names an existing database that holds no account yet; the schema and rows go there
// in one transaction, and the folder keeps only the file account.server with the connection
// text. Refuses when the folder holds an account or the database one.
bool InitServerAccount(const std::string& folder, const std::string& server, bool empty, std::string& err);
bool InitServerAccount(const std::string& folder, const std::string& server, bool empty, int year,
                       std::string& err);

// The demo company's users as `init` names them: each id with the person and the role he plays.
std::string DemoUsersText();

}  // namespace db
