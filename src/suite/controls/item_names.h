// Items as a person names them in a window: by key in any letter case or by the caption the
// window draws over them. A name that fits none is told with the nearest items; `keys` lists
// every item with whether it can be typed into now.
#pragma once

#include <string>
#include <vector>

namespace suite {

struct ItemName {
    std::string key;
    std::string caption;
    bool visible = true;
};

// The key of the item named by its key (any letter case) or its caption; throws suite::Error
// naming `where` (表头, 表体, 卡片) and the nearest items when none fits.
std::string NamedItemKey(const std::vector<ItemName>& items, const std::string& name, const std::string& where);

// An item with why it cannot be typed into now (empty when it can).
struct TypeableItem {
    ItemName name;
    std::string refusal;
};

// The `keys` table of one part of a window: its title over 名称, 键, 显示, 可输入.
std::string TypeableItemsTable(const std::string& title, const std::vector<TypeableItem>& items);

}  // namespace suite
