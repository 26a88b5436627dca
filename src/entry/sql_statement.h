// A statement with its bound values, as the SQL builders hand it to the caller.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace entry {

struct SqlStatement {
    std::string text;
    suite::Params params;

    bool empty() const { return text.empty(); }
    long long ExecuteOn(suite::Connection& conn) const { return conn.Execute(text, params); }
};

}  // namespace entry
