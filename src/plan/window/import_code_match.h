// Item codes of the import as a person reads them: "0201000000301", "201000000301" (a number that
// lost its leading zero) and "0201000000301 " name one item. A code that differs from a stored
// one only by leading zeros, blanks or letter case never becomes a second item.
#pragma once

#include <optional>
#include <string>

#include "suite/db/database.h"

namespace plan {

struct StoredItem {
    std::string code, name;
};

// The code without its blanks and leading zeros, in capitals: equal for codes a person would
// take for one.
std::string CodeLikeness(const std::string& code);

// The stored item whose code is the code itself (letter case and trailing blanks aside) or, when
// there is none, one whose code differs from it only by leading zeros, blanks or letter case.
std::optional<StoredItem> ItemOfLikeCode(suite::Connection& conn, const std::string& code);

// Whether the item found is the code's own item and not only a like one.
bool SameCode(const StoredItem& item, const std::string& code);

// "存货编码[201000000301]与存货[0201000000301 六角螺栓]只差前导零、空格或大小写, 不能另建存货; 请在工作表中改用 0201000000301"
std::string LikeCodeRefusal(const std::string& code, const StoredItem& item);

}  // namespace plan
