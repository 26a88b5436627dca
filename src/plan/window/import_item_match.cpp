// The row check's match of stored items: the item a row's key names, a key several items share,
// and a row whose name or model is not its item's. Answered from the items read once for the
// sheet (items_), as typing a name is answered.
#include <algorithm>

#include "plan/window/import_check_rules.h"
#include "suite/db/typed_item.h"

namespace plan {
namespace {

// "0201001 六角螺栓 M12×50": an item as a reason names it.
std::string ItemText(const suite::IndexedItem& item) {
    return item.code + (item.name.empty() ? "" : " " + item.name) + (item.model.empty() ? "" : " " + item.model);
}

}  // namespace

// A blank after a name is no part of it (the cells are trimmed): the item is found, not made a
// second time. The key names the row's item only where it names one: a key several items share
// makes the row grey, naming them and the column that tells them apart, as typing a shared name
// does; and where the key names none but some of its cells are empty, the items its filled cells
// name stand in the way of a new item. True when the row is done: found, or refused.
bool FrmExportExcel::FindByKey(const CheckRules& rules, int row) {
    std::string named, emptyCells;
    std::vector<suite::ItemCondition> key, filled;
    for (size_t k = 0; k < rules.keyColumns.size(); ++k) {
        const int c = rules.keyColumns[k];
        const std::string text = VSG1.TextMatrix(row, c);
        key.emplace_back(rules.keyFields[k], text);
        if (text.empty()) {
            emptyCells += (emptyCells.empty() ? "" : "、") + ItemNameOf(c);
            continue;
        }
        named += (named.empty() ? "" : " ") + ItemNameOf(c) + "[" + text + "]";
        filled.emplace_back(rules.keyFields[k], text);
    }
    const suite::ItemsFound found = suite::ListItems(items_.Where(key));
    if (found.count == 1) {
        VSG1.SetTextMatrix(row, CodeColumn(), found.code);
        Colour(row, kFoundCodeColour);
        RefuseOtherItem(rules, row, named);
        return true;
    }
    if (found.count > 1) {
        Refuse(row, SheetRowText(row) + " " + named + "有" + std::to_string(found.count) + "个存货: " + found.listed +
                        "; " + ColumnToTellApart(rules, found.modelsDiffer));
        return true;
    }
    if (emptyCells.empty() || filled.empty()) return false;
    const suite::ItemsFound like = suite::ListItems(items_.Where(filled));
    if (like.count == 0) return false;
    Refuse(row, SheetRowText(row) + " " + emptyCells + "为空, " + named + "有" + std::to_string(like.count) +
                    "个存货: " + like.listed + "; 请在" + emptyCells + "列填写其中一个的" + emptyCells +
                    ", 或在工作表中加上存货编码列; 不另建存货");
    return true;
}

// What the person adds so that the key names one item: the model where the items differ by it,
// else their codes.
std::string FrmExportExcel::ColumnToTellApart(const CheckRules& rules, bool modelsDiffer) const {
    const std::string byCode = "在工作表中加上存货编码列";
    const bool modelInKey = std::find(rules.keyFields.begin(), rules.keyFields.end(), "cinvstd") != rules.keyFields.end();
    if (!modelsDiffer || modelInKey) return "请" + byCode;
    if (ColumnOfField("cinvstd") > 0) return "请在EXCEL计划导入设置中把规格型号也设为检验存货编码列, 或" + byCode;
    return "请在工作表中加上规格型号列并在EXCEL计划导入设置中设为检验存货编码列, 或" + byCode;
}

// The item the key found is the row's only where the row's name and model agree with it:
// "深沟球轴承 6308" is not the 6205 bearing because the key holds only the name, and a code beside
// another item's name (a number that lost its leading zero, a code copied from the wrong line) is
// not that item. The reason names both items and the cells to correct.
void FrmExportExcel::RefuseOtherItem(const CheckRules& rules, int row, const std::string& named) {
    const suite::IndexedItem* item = items_.ByCode(VSG1.TextMatrix(row, CodeColumn()));
    if (!item) return;
    std::string wrongCells, wrongNames;
    bool modelWrong = false;
    for (const char* field : {"cinvname", "cinvstd"}) {
        const int column = ColumnOfField(field);
        if (column < 0 || VSG1.TextMatrix(row, column).empty()) continue;
        if (items_.Holds(*item, field, VSG1.TextMatrix(row, column))) continue;
        wrongCells += (wrongCells.empty() ? "" : " ") + ItemNameOf(column) + "[" + VSG1.TextMatrix(row, column) + "]";
        wrongNames += (wrongNames.empty() ? "" : "、") + ItemNameOf(column);
        modelWrong = modelWrong || std::string(field) == "cinvstd";
    }
    if (wrongCells.empty()) return;
    std::string fix;
    if (rules.sheetHasCodes)
        fix = "请在工作表中改正存货编码或" + wrongNames;
    else if (modelWrong && std::find(rules.keyFields.begin(), rules.keyFields.end(), "cinvstd") == rules.keyFields.end())
        fix = "请在EXCEL计划导入设置中把规格型号也设为检验存货编码列, 或改正" + wrongNames;
    else
        fix = "请改正" + wrongNames;
    const std::string others = ItemsText(ItemsOfCells(row, item));
    Refuse(row, SheetRowText(row) + " " + named + "是存货[" + ItemText(*item) + "], 与" + wrongCells + "不符" +
                    (others.empty() ? "" : "; " + others) + "; " + fix);
}

// The key's own item aside; by the name alone where name and model together name none.
FrmExportExcel::CellsItems FrmExportExcel::ItemsOfCells(int row, const suite::IndexedItem* keyItem) const {
    std::vector<suite::ItemCondition> conditions;
    CellsItems named;
    for (const char* field : {"cinvname", "cinvstd"}) {
        const int column = ColumnOfField(field);
        if (column < 0 || VSG1.TextMatrix(row, column).empty()) continue;
        conditions.emplace_back(field, VSG1.TextMatrix(row, column));
        named.cells += (named.cells.empty() ? "" : " ") + ItemNameOf(column) + "[" + VSG1.TextMatrix(row, column) + "]";
    }
    if (conditions.empty()) return named;
    named.items = items_.Where(conditions);
    if (named.items.empty() && conditions.size() > 1 && conditions.front().first == "cinvname") {
        conditions.resize(1);
        named.cells = ItemNameOf(ColumnOfField("cinvname")) + "[" + conditions.front().second + "]";
        named.items = items_.Where(conditions);
    }
    std::erase(named.items, keyItem);
    return named;
}

// "存货名称[医用手套]是存货[030001 医用手套]", or "…有3个存货: …"; empty text for no item.
std::string FrmExportExcel::ItemsText(const CellsItems& named) {
    if (named.items.empty()) return {};
    if (named.items.size() == 1) return named.cells + "是存货[" + ItemText(*named.items.front()) + "]";
    const suite::ItemsFound found = suite::ListItems(named.items);
    return named.cells + "有" + std::to_string(found.count) + "个存货: " + found.listed;
}

// A row without a code names, by its name and model, the items whose code it may take.
std::string FrmExportExcel::CodeToFill(int row) const {
    const CellsItems named = ItemsOfCells(row, nullptr);
    if (named.items.empty()) return {};
    return "; " + ItemsText(named) + "; 请在存货编码列填写" +
           (named.items.size() == 1 ? " " + named.items.front()->code : std::string("其中一个的存货编码"));
}

}  // namespace plan
