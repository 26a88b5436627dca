// The code and name list text with which a reference box offers a fixed list of choices.
#pragma once

#include <string>

#include "entry/session.h"

namespace entry {

// The query's first column of every row joined by "{#}", then "{##}", then its second column
// joined the same way, rows in the query's order; NULL gives an empty entry and no row gives
// "{##}". The query binds its own values. On any error the person is told why and the text is
// empty.
std::string BuildCodeNameList(Session& session, const std::string& sql, const suite::Params& params = {});

}  // namespace entry
