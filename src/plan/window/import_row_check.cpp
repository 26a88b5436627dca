// The row check of the import: every cell of a row checked as typing checks it, and which
// inventory record the row stands for. A row of an end class gets the code its worksheet brought,
// the code of an existing record found by the key columns, or a new code: the class code and a
// serial, one running serial per class for the whole check, seeded from the largest stored code
// and zero-padded to the class's width. A refused row is grey with every reason it has.
#include <algorithm>

#include "db/host_decimals.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "plan/rules/entry_refusals.h"
#include "plan/store/plan_line_costs.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/import_check_rules.h"
#include "plan/window/import_code_match.h"
#include "plan/window/import_value_check.h"
#include "plan/window/inventory_columns.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"

namespace plan {
namespace {

// The leading digits of a text as a number; 0 when it starts with anything else.
long long LeadingSerial(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > 99999999999999999LL) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string MaxCodeOfClass(suite::Connection& conn, const std::string& classCode) {
    std::optional<suite::FieldValue> v =
        conn.Scalar("select coalesce(max(cinvcode),'') from inventory where cinvccode=?", {classCode});
    return v ? v->Text() : std::string();
}

}  // namespace

constexpr const char* kNeedsClass = ", 新存货需要存货分类: 请在EXCEL计划导入设置中加上存货分类列";

int FrmExportExcel::ColumnOfField(const std::string& field) const {
    for (int c = 1; c < VSG1.Cols(); ++c)
        if (CaptionField(VSG1.TextMatrix(0, c)) == field) return c;
    return -1;
}

void FrmExportExcel::CheckImportRows() {
    reasons_ = readFaults_;
    PlaceCodeColumn();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const CheckRules rules = ReadCheckRules(conn);
    lastSerial_.clear();
    // The items are read once for the whole sheet: a row's look-ups are answered from them.
    items_.Read(conn, rules.keyUsable ? rules.keyFields : std::vector<std::string>{});
    likeCodes_.Read(items_);
    quantityPlaces_ = db::ReadQuantityDecimals(conn);
    // Every row is checked whatever the settings hold: the class column is needed only where a
    // row's item has to be made.
    // A sheet code's likeness, or without codes a new item's key -> the first row that brought it.
    std::map<std::string, int> sheetCodes;
    bool classWanted = false;
    for (int r = 1; r < VSG1.Rows(); ++r) classWanted = !CheckRow(conn, rules, r, sheetCodes) || classWanted;
    if (classWanted) entry::Notify(m_.session, "未找到[存货分类]对应列!");
}

int FrmExportExcel::CodeColumn() const {
    for (int c = 1; c < VSG1.Cols(); ++c)
        if (VSG1.TextMatrix(0, c) == kCodeCaption) return c;
    return VSG1.Cols() - 1;
}

// The worksheet's code column stays where the sheet has it; without one, a column is appended
// for the codes the check gives.
void FrmExportExcel::PlaceCodeColumn() {
    if (VSG1.TextMatrix(0, CodeColumn()) != kCodeCaption && VSG1.Cols() == gridCols_) {
        VSG1.SetCols(gridCols_ + 1);
        VSG1.SetTextMatrix(0, gridCols_, kCodeCaption);
    }
    VSG1.SetColWidth(CodeColumn(), 1600);
}

FrmExportExcel::CheckRules FrmExportExcel::ReadCheckRules(suite::Connection& conn) {
    CheckRules rules;
    const std::vector<Setting> settings = ReadSettings(false);
    for (const Setting& s : settings) rules.sheetHasCodes = rules.sheetHasCodes || s.field == "cinvcode";
    // The columns are found by their fields once the code column stands last.
    rules.classColumn = ColumnOfField("cinvccode");
    rules.keyUsable = true;
    for (const Setting& s : settings) {
        rules.serialWidth = static_cast<int>(s.serialWidth);
        if (s.keyFlag != "1") continue;
        // Key fields reach the statement only when they are columns of the inventory.
        const int column = ColumnOfField(s.field);
        rules.keyUsable = rules.keyUsable && column > 0 && IsInventoryColumn(conn, s.field);
        rules.keyColumns.push_back(column);
        rules.keyFields.push_back(s.field);
    }
    rules.keyUsable = rules.keyUsable && !rules.keyColumns.empty();
    rules.codeLengthMode = !settings.empty() && settings.front().codeLength == 1;
    if (rules.codeLengthMode) {
        std::optional<suite::FieldValue> sample = conn.Scalar("select cinvcode from inventory order by cinvcode limit 1");
        rules.sampleLength = sample ? static_cast<int>(sample->Text().size()) : 0;
    }
    return rules;
}

// Every cell is checked and every fault named; the item the row stands for is decided only for a
// row nothing refused, and a new item only where it cannot be taken for a stored one. A stored
// item is checked as typing its code checks it, so that a row the plan would refuse is grey from
// the start. False when the row's item would have to be made and the settings hold no class
// column to make it in.
bool FrmExportExcel::CheckRow(suite::Connection& conn, const CheckRules& rules, int row,
                              std::map<std::string, int>& sheetCodes) {
    if (reasons_.count(row)) Colour(row, kRefusedCodeColour);
    CheckValues(conn, row);
    const bool classFound = rules.classColumn < 0 || CheckClass(row, rules.classColumn);
    bool newItem = false;
    if (rules.sheetHasCodes)
        CheckSheetCode(rules, row, sheetCodes);
    else
        newItem = classFound && !Refused(row) && !(rules.keyUsable && FindByKey(rules, row));
    const std::optional<long> colour = VSG1.CellBackColor(row, CodeColumn());
    if (colour && *colour == kFoundCodeColour) CheckStoredItem(row);
    newItem = newItem || (colour && *colour == kNewCodeColour);
    if (!newItem) {
        CheckSheetCosts(conn, row);
        return true;
    }
    if (rules.classColumn < 0) {
        const std::string code = VSG1.TextMatrix(row, CodeColumn());
        Refuse(row, SheetRowText(row) + (code.empty() ? " 不是已有存货" : " 存货编码[" + code + "]没有存货档案") + kNeedsClass);
        return false;
    }
    if (!rules.sheetHasCodes) GiveNewCode(rules, row, sheetCodes);
    if (!Refused(row)) CheckNewItem(row);
    CheckSheetCosts(conn, row);
    return true;
}

// A line's unit costs are its item's (a new item has none yet): a sheet's cost that differs is
// refused as typing it is, not replaced without a word.
void FrmExportExcel::CheckSheetCosts(suite::Connection& conn, int row) {
    for (const char* field : {"pcost", "tcost"}) {
        const int column = ColumnOfField(field);
        if (column < 0 || Refused(row) || VSG1.TextMatrix(row, column).empty()) continue;
        const std::string code = VSG1.TextMatrix(row, CodeColumn());
        const std::optional<ItemCosts> costs = ReadItemCosts(conn, code);
        const suite::Decimal cost = !costs ? suite::Decimal() : field == std::string("pcost") ? costs->planned : costs->reference;
        const std::optional<suite::Decimal> sheet = ImportNumber(VSG1.TextMatrix(row, column));
        if (sheet && *sheet == cost) continue;
        Refuse(row, SheetRowText(row) + " " + ItemNameOf(column) + "[" + VSG1.TextMatrix(row, column) + "]与存货[" + code +
                        "]的" + cost.ToString() + "不同: " + CostCellRefusal(field) + "; 请在工作表中删去或改正");
    }
}

// A row whose stored item typing would refuse (not a purchase item, or one the plan may not hold).
void FrmExportExcel::CheckStoredItem(int row) {
    if (!itemRefusal) return;
    if (const std::string why = itemRefusal(VSG1.TextMatrix(row, CodeColumn())); !why.empty())
        Refuse(row, SheetRowText(row) + ": " + why);
}

// Each cell is read once: a text a person could have typed, without the blanks around it, a
// number without thousands separators, a date as the plan stores it.
void FrmExportExcel::CheckValues(suite::Connection& conn, int row) {
    for (int c = 1; c < VSG1.Cols(); ++c) {
        const std::string where = SheetRowText(row) + " " + ItemNameOf(c);
        if (std::string refusal = suite::TextRefusal(where, VSG1.TextMatrix(row, c)); !refusal.empty()) {
            Refuse(row, refusal);
            continue;
        }
        const std::string field = CaptionField(VSG1.TextMatrix(0, c));
        const std::string text = ImportValueText(field, TrimBlanks(VSG1.TextMatrix(row, c)));
        VSG1.SetTextMatrix(row, c, text);
        if (c == CodeColumn()) continue;
        if (std::string fault = ImportValueFault(conn, field, text, quantityPlaces_); !fault.empty())
            Refuse(row, where + ": " + suite::EscapedText(text) + " " + fault);
    }
}

bool FrmExportExcel::CheckClass(int row, int classColumn) {
    const std::string classCode = VSG1.TextMatrix(row, classColumn);
    if (entry::RecordExists(m_.session, classCode, "inventoryclass", "cinvccode", " and binvcend=1")) return true;
    Refuse(row, SheetRowText(row) +
                    (classCode.empty() ? " 没有存货分类"
                                       : " 存货分类[" + suite::EscapedText(classCode) + "]不存在或不是末级分类") +
                    ", 请写末级存货分类的编码");
    return false;
}

// Rows with the same key stand for one new item: a later row takes the code the first one got, so
// that one record is made for them.
void FrmExportExcel::GiveNewCode(const CheckRules& rules, int row, std::map<std::string, int>& firstRows) {
    std::string key;
    for (int c : rules.keyColumns) key += VSG1.TextMatrix(row, c) + '\x1f';
    const auto first = rules.keyUsable ? firstRows.find(key) : firstRows.end();
    std::string refusal;
    const std::string code = first != firstRows.end() ? VSG1.TextMatrix(first->second, CodeColumn())
                                                      : NewCode(VSG1.TextMatrix(row, rules.classColumn), rules, refusal);
    VSG1.SetTextMatrix(row, CodeColumn(), code);
    if (code.empty()) {
        Refuse(row, SheetRowText(row) + " " + refusal);
        return;
    }
    Colour(row, kNewCodeColour);
    if (rules.keyUsable) firstRows.emplace(key, row);
}

// A code the worksheet brought: the stored item's code when it is that item's (green); refused,
// naming the item, when it only looks like a stored code or like another row's code, since a
// record made for it would be a second item; else red, to be made by "导入存货". A refused row
// keeps its grey.
void FrmExportExcel::CheckSheetCode(const CheckRules& rules, int row, std::map<std::string, int>& sheetCodes) {
    const std::string code = VSG1.TextMatrix(row, CodeColumn());
    if (code.empty()) {
        Refuse(row, SheetRowText(row) + " 没有存货编码" + CodeToFill(row));
        return;
    }
    if (std::optional<StoredItem> item = likeCodes_.Find(code)) {
        if (!SameCode(*item, code)) {
            Refuse(row, SheetRowText(row) + " " + LikeCodeRefusal(code, *item));
        } else if (!Refused(row)) {
            VSG1.SetTextMatrix(row, CodeColumn(), item->code);
            Colour(row, kFoundCodeColour);
            RefuseOtherItem(rules, row, "存货编码[" + code + "]");
        }
        return;
    }
    auto [first, isFirst] = sheetCodes.emplace(CodeLikeness(code), row);
    const std::string firstCode = VSG1.TextMatrix(first->second, CodeColumn());
    if (!isFirst && firstCode != code)
        Refuse(row, SheetRowText(row) + " 存货编码[" + code + "]与" + SheetRowText(first->second) + "的[" + firstCode +
                        "]只差前导零、空格或大小写, 不能另建存货; 请在工作表中改用 " + firstCode);
    else if (!Refused(row))
        Colour(row, kNewCodeColour);
}

// A new item is never one a person would take for a stored one: its code is no stored item's
// name, no other cell of it a stored item's code (the columns in another order than the
// settings'), and its name and model are no stored item's.
void FrmExportExcel::CheckNewItem(int row) {
    const std::string code = VSG1.TextMatrix(row, CodeColumn());
    const std::string checkColumns = "; 请检查工作表的列是否与导入设置一致";
    if (const std::vector<const suite::IndexedItem*> named = items_.Where({{"cinvname", code}}); !named.empty())
        Refuse(row, SheetRowText(row) + " 存货编码[" + code + "]是存货[" + named.front()->code + " " +
                        named.front()->name + "]的名称, 不能用作新存货的编码" + checkColumns);
    for (int c = 1; c < VSG1.Cols(); ++c) {
        const std::string field = CaptionField(VSG1.TextMatrix(0, c)), text = VSG1.TextMatrix(row, c);
        if (c == CodeColumn() || text.empty() || field == "cinvccode" || IsNumberField(field) || IsDateField(field)) continue;
        if (std::optional<StoredItem> item = likeCodes_.Find(text); item && SameCode(*item, text))
            Refuse(row, SheetRowText(row) + " " + ItemNameOf(c) + "[" + text + "]是存货[" + item->code + " " +
                            item->name + "]的编码, 不能另建存货" + checkColumns);
    }
    const int nameColumn = ColumnOfField("cinvname"), modelColumn = ColumnOfField("cinvstd");
    if (nameColumn < 0) return;
    const std::string name = VSG1.TextMatrix(row, nameColumn);
    const std::string model = modelColumn > 0 ? VSG1.TextMatrix(row, modelColumn) : std::string();
    if (name.empty()) return;
    if (const std::vector<const suite::IndexedItem*> same = items_.Where({{"cinvname", name}, {"cinvstd", model}});
        !same.empty())
        Refuse(row, SheetRowText(row) + " 存货[" + name + (model.empty() ? "" : " " + model) + "]已有存货档案[" +
                        same.front()->code + "], 不能另建存货; 请在工作表中改用存货编码 " + same.front()->code);
}

std::string FrmExportExcel::NewCode(const std::string& classCode, const CheckRules& rules, std::string& refusal) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string largest = MaxCodeOfClass(conn, classCode);
    int width = rules.serialWidth;
    if (rules.codeLengthMode) {
        const size_t codeLength =
            largest.empty() ? static_cast<size_t>(std::min(rules.sampleLength, 26)) : largest.size();
        width = static_cast<int>(codeLength) - static_cast<int>(classCode.size());
    }
    auto seeded = lastSerial_.find(classCode);
    long long serial = seeded != lastSerial_.end()
                           ? seeded->second
                           : LeadingSerial(largest.size() > classCode.size() ? largest.substr(classCode.size()) : "");
    // A serial already taken by a record outside the class is passed over.
    for (;;) {
        ++serial;
        std::string digits = std::to_string(serial);
        if (width <= 0 || static_cast<int>(digits.size()) > width) {
            refusal = "存货分类[" + classCode + "]的流水号已超出" + std::to_string(std::max(width, 0)) + "位";
            return {};
        }
        std::string code = classCode + std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
        lastSerial_[classCode] = serial;
        if (!likeCodes_.Find(code)) return code;
    }
}

}  // namespace plan
