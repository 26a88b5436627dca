#include "app/item_keys.h"

#include "suite/base/text_table.h"

namespace app {
namespace {

std::string Typeable(const std::string& refusal) { return refusal.empty() ? "是" : "否: " + refusal; }

}  // namespace

std::string ItemKeysText(const suite::VoucherControl& voucher) {
    std::vector<std::vector<std::string>> head{{"表头", "名称", "键", "显示", "可输入"}};
    for (const auto& item : voucher.ItemNames(0))
        head.push_back({"", item.caption, item.key, item.visible ? "是" : "否", Typeable(voucher.HeaderRefusal(item.key))});
    // A line's cells are told for the current line, or for a new line when there is none.
    const int line = voucher.row() > 0 ? voucher.row() : voucher.BodyRowCount() + 1;
    std::vector<std::vector<std::string>> lines{
        {"表体 (第 " + std::to_string(line) + " 行)", "名称", "键", "显示", "可输入"}};
    for (const auto& item : voucher.ItemNames(1))
        lines.push_back({"", item.caption, item.key, item.visible ? "是" : "否", Typeable(voucher.CellRefusal(line, item.key))});
    return suite::DrawTextTable(head) + suite::DrawTextTable(lines);
}

}  // namespace app
