/*
 * Turns a name typed by a person into an item's key and draws the table of items with whether each
 * takes input. NamedItemKey tries exact matches first; only when both passes fail does it rank the
 * items by Distance, which rests on EditDistance over code points, to fill the error text.
 */
#include "suite/controls/item_names.h"

#include <algorithm>
#include <optional>

#include "suite/base/error.h"
#include "suite/base/text.h"
#include "suite/base/text_encoding.h"
#include "suite/base/text_table.h"

namespace suite {
namespace {

// A text that is no UTF-8 counts byte by byte.
std::u32string CodePoints(const std::string& text) {
    if (std::optional<std::u32string> points = CodePointsOf(text)) return *points;
    return std::u32string(text.begin(), text.end());
}

// Levenshtein distance kept in one row: row[j] is the cost of turning the first i characters of a
// into the first j of b. For "ab" and "b" the row goes from 0,1 to 1,1 to 2,1, so the result is 1.
size_t EditDistance(const std::u32string& a, const std::u32string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before the overwrite, since the next column needs it as its diagonal.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// How far a typed name is from an item: a caption or key that holds it is nearest, then the fewest
// characters to change.
size_t Distance(const std::string& typed, const ItemName& item) {
    const std::string lower = Lower(typed), key = Lower(item.key);
    if (item.caption.find(typed) != std::string::npos || key.find(lower) != std::string::npos) return 0;
    const std::u32string name = CodePoints(lower);
    return std::min(EditDistance(name, CodePoints(key)), EditDistance(name, CodePoints(item.caption)));
}

}  // namespace

std::string NamedItemKey(const std::vector<ItemName>& items, const std::string& name, const std::string& where) {
    // The keys of all items are tried before any caption, so a key match wins over an earlier item
    // whose caption is the same text.
    for (const ItemName& item : items)
        if (Lower(item.key) == Lower(name)) return item.key;
    for (const ItemName& item : items)
        if (item.caption == name) return item.key;
    std::vector<ItemName> nearest = items;
    // Stable, so equally near items keep their given order.
    std::stable_sort(nearest.begin(), nearest.end(),
                     [&](const ItemName& a, const ItemName& b) { return Distance(name, a) < Distance(name, b); });
    std::string told;
    for (size_t i = 0; i < nearest.size() && i < 4; ++i)
        told += (i ? ", " : "") + nearest[i].caption + " " + nearest[i].key;
    throw Error(3265, where + "没有项目“" + name + "”" + (told.empty() ? std::string() : "; 相近的项目: " + told) +
                          "。项目写键或标题, keys 列出全部");
}

std::string TypeableItemsTable(const std::string& title, const std::vector<TypeableItem>& items) {
    std::vector<std::vector<std::string>> rows{{title, "名称", "键", "显示", "可输入"}};
    for (const TypeableItem& item : items)
        rows.push_back({"", item.name.caption, item.name.key, item.name.visible ? "是" : "否",
                        item.refusal.empty() ? "是" : "否: " + item.refusal});
    return DrawTextTable(rows);
}

}  // namespace suite
