// What the console tells a person when a command line opens a document of another module: the
// module, the kind of document and its code.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace app {

// "打开[库存管理]领料申请 MR0001"; the code is looked up by the document's id in the account.
std::string ForeignOpenNotice(suite::Connection& account, const std::string& menu, const std::string& name,
                              const std::string& subSystem, const std::string& id);

}  // namespace app
