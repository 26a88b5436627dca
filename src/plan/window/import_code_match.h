// Item codes of the import as a person reads them: "0201000000301", "201000000301" (a number that
// lost its leading zero) and "0201000000301 " name one item. A code that differs from a stored
// one only by leading zeros, blanks or letter case never becomes a second item.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "suite/db/database.h"
#include "suite/db/item_index.h"

namespace plan {

struct StoredItem {
    std::string code, name;
};

// A cell's text without the blanks around it: spaces, tabs, the no-break space and the
// ideographic space a Chinese input method types.
std::string TrimBlanks(const std::string& code);

// The code without its blanks and leading zeros, letters A-Z in capitals: equal for codes a
// person would take for one.
std::string CodeLikeness(const std::string& code);

// Whether the item is the code's own (letter case and blanks aside) and not only a like one.
bool SameCode(const StoredItem& item, const std::string& code);

// "存货编码[201000000301]与存货[0201000000301 六角螺栓]只差前导零、空格或大小写, 不能另建存货; 请在工作表中改用 0201000000301"
std::string LikeCodeRefusal(const std::string& code, const StoredItem& item);

// The stored items by the likeness of their codes, read in one pass over the inventory (a row
// check or a run of "导入存货" asks for every row, and a likeness has no index to look it up by).
class LikeCodes {
public:
    void Read(suite::Connection& conn);
    void Read(const suite::ItemIndex& items);
    // The code's own item, or else the first like one by code, or nothing.
    std::optional<StoredItem> Find(const std::string& code) const;
    void Add(const StoredItem& item) { items_.emplace(CodeLikeness(item.code), item); }

private:
    std::multimap<std::string, StoredItem> items_;
};

}  // namespace plan
