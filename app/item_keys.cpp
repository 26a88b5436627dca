#include "app/item_keys.h"

namespace app {

std::string ItemKeysText(const suite::VoucherControl& voucher) {
    std::vector<suite::TypeableItem> head;
    for (const auto& item : voucher.ItemNames(0)) head.push_back({item, voucher.HeaderRefusal(item.key)});
    // A line's cells are told for the current line, or for a new line when there is none.
    const int line = voucher.row() > 0 ? voucher.row() : voucher.BodyRowCount() + 1;
    std::vector<suite::TypeableItem> lines;
    for (const auto& item : voucher.ItemNames(1)) lines.push_back({item, voucher.CellRefusal(line, item.key)});
    return suite::TypeableItemsTable("表头", head) +
           suite::TypeableItemsTable("表体 (第 " + std::to_string(line) + " 行)", lines);
}

}  // namespace app
