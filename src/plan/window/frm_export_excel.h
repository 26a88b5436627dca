// The spreadsheet import window "Tavrel导入": reads the first worksheet of a workbook into a grid
// laid out by the import settings (qv_std), gives every row an inventory code (an existing item,
// or a new code numbered per inventory class), creates the inventory records still missing and
// lets the person mark the rows to take over. The plan window shows it modally and fills its
// lines from the marked rows only when the person confirmed.
//
// The grid: row 0 captions, rows 1… one per worksheet line that holds anything; column 0 the mark
// "Y"; columns 1…N one per settings row, captioned "item name(field)"; the last column the
// inventory code "存货编码(cinvcode)", its back colour the outcome of the row check. Every reason
// names the worksheet's own row ("工作表第11行"), since that is what the person corrects.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "entry/module_form.h"
#include "plan/window/import_code_match.h"
#include "suite/db/database.h"
#include "suite/controls/flex_grid.h"
#include "suite/files/spreadsheet.h"

namespace plan {

constexpr long kNewCodeColour = 255;          // red: a code numbered here, no record yet
constexpr long kFoundCodeColour = 65280;      // green: the code of an existing record
constexpr long kRefusedCodeColour = 0x80000011L;  // the system's grey text: refused, never taken
constexpr const char* kCodeCaption = "存货编码(cinvcode)";

// The field of a grid caption: the text between its first "(" and its last character.
std::string CaptionField(const std::string& caption);

class FrmExportExcel : public entry::ModuleForm {
public:
    explicit FrmExportExcel(entry::ModuleState& m) : ModuleForm(m) {}

    std::string Key() const override { return "FrmExportExcel_key"; }
    std::string Caption() const override { return "Tavrel导入"; }

    suite::FlexGrid VSG1;
    // The valuation method written into new inventory records ("" for none).
    std::vector<std::string> Combo1Items;
    std::string Combo1Text;

    // Toolbar keys: "sfile", "scheck", "selectall", "selectnone", "sok", "exit".
    void HXToolbar1_OnCommand(const std::string& key);
    void VSG1_DblClick();

    // Reads the workbook into a freshly laid-out grid and checks its rows; a file that cannot be
    // read, or whose headings name the settings' columns in another order, is reported and leaves
    // the grid as it was.
    void ReadWorkbook(const std::string& path);
    void ReadWorksheet(const suite::Worksheet& sheet);
    void CheckImportRows();
    void CreateInventoryRecords();

    // Set by the plan window before it shows the window: how many of its lines hold an item
    // ("确认" asks before they are replaced), and why an item cannot stand in the plan (empty
    // when it can), as typing its code would say.
    int replacedLines = 0;
    std::function<std::string(const std::string& code)> itemRefusal;

    // Whether the person left with "确认"; only then are the plan's lines filled.
    bool Confirmed() const { return confirmed_; }
    bool IsMarked(int row) const { return VSG1.TextMatrix(row, 0) == "Y"; }
    std::vector<int> MarkedRows() const;
    // The item code's column: the sheet's own where it has one, else the one the check appends.
    int CodeColumn() const;
    // The worksheet's row number of a grid row.
    int SheetRow(int row) const;
    // Whether the check refused the row (grey): it takes no mark, whatever its reason.
    bool Refused(int row) const;
    // Every reason the row was refused or cannot be taken yet, "; " between them (empty: none).
    std::string RefusedBecause(int row) const;
    // What a confirmed import took: "导入 19 行; 1 行未导入: 工作表第11行 …", each row left behind
    // with its reasons, or "没有选择" for one the person did not mark (import_left_behind.cpp).
    std::string TakenSentence() const;

    std::string Draw() const override;
    // "press KEY", "mark N[,N…]", "unmark N[,N…]" (double clicks), "valuation TEXT".
    void Act(const suite::FormAction& action) override;

protected:
    void Form_Load() override;

private:
    struct Setting {
        std::string field, itemName, keyFlag;
        long long id = 0, startRow = 0, startCol = 0, serialWidth = 0, base = 0, codeLength = 0;
    };
    struct CheckRules;  // what the row check reads from the settings once (import_row_check.cpp)
    std::vector<Setting> ReadSettings(bool withItemNames);
    void InitImportGrid();
    std::string UnreadableSheet(const suite::Worksheet& sheet);
    // The settings' columns named by the worksheet's heading row in other places, or empty text.
    std::string HeadingMismatch(const suite::Worksheet& sheet);
    // Which line was taken as headings, when it looks like the first line of data; or empty text.
    std::string HeadingsLookLikeData(const suite::Worksheet& sheet);
    void CopySheetLines(const suite::Worksheet& sheet);
    void SetImportCaptions();
    int ColumnOfField(const std::string& field) const;
    std::string ItemNameOf(int column) const;  // a grid column's item name, without its field
    // "工作表第11行": how every reason begins.
    std::string SheetRowText(int row) const { return "工作表第" + std::to_string(SheetRow(row)) + "行"; }

    // ---- the row check (import_row_check.cpp) ----
    void PlaceCodeColumn();
    CheckRules ReadCheckRules(suite::Connection& conn);
    bool CheckRow(suite::Connection& conn, const CheckRules& rules, int row, std::map<std::string, int>& sheetCodes);
    void CheckStoredItem(int row);
    void CheckValues(suite::Connection& conn, int row);
    bool CheckClass(int row, int classColumn);
    bool FindByKey(const CheckRules& rules, int row);
    std::string ColumnToTellApart(const CheckRules& rules, bool modelsDiffer) const;
    void RefuseOtherItem(const CheckRules& rules, int row, const std::string& named);
    struct CellsItems;  // the items a row's name and model cells name
    CellsItems ItemsOfCells(int row, const suite::IndexedItem* keyItem) const;
    static std::string ItemsText(const CellsItems& named);
    std::string CodeToFill(int row) const;
    void GiveNewCode(const CheckRules& rules, int row, std::map<std::string, int>& firstRows);
    void CheckSheetCode(const CheckRules& rules, int row, std::map<std::string, int>& sheetCodes);
    void CheckNewItem(int row);
    void CheckSheetCosts(suite::Connection& conn, int row);
    std::string NewCode(const std::string& classCode, const CheckRules& rules, std::string& refusal);

    // ---- "导入存货" (import_inventory.cpp) ----
    struct ItemFields;  // the settings' columns a new item takes, read once a run
    std::optional<ItemFields> ReadItemFields(suite::Connection& conn);
    // Makes the row's item when it is not stored yet; false (told why) when the run must stop.
    bool MakeItem(suite::Connection& conn, const ItemFields& fields, int row, LikeCodes& stored,
                  std::vector<std::string>& made);

    void Refuse(int row, const std::string& reason);
    // A reason that does not refuse the row: it stays as it is, marks included. A reason the row
    // already gives is not given twice.
    void Note(int row, const std::string& reason);
    void Colour(int row, long colour);
    // Whether every marked row's item exists and may stand in the plan; the rows whose item does
    // not say why, keep their marks, and the person is told which.
    bool MarkedItemsUsable();
    // Whether the person lets "确认" replace the plan's lines holding an item.
    bool ReplaceLinesAllowed();
    // A row with a code that a check passed: green (a stored item) or red (one to be made). A row
    // no check has passed, or one it refused, takes no mark.
    bool Markable(int row) const;

    int startRow_ = 1, startCol_ = 1, gridCols_ = 1;
    bool confirmed_ = false;
    std::map<std::string, long long> lastSerial_;  // class code -> last serial given in this check
    std::vector<int> sheetRows_;  // grid row -> the worksheet's row; [0] the heading row
    // Faults found while the cells were read (a formula without its result), by grid row; the
    // check starts its reasons from them.
    std::map<int, std::vector<std::string>> readFaults_;
    std::map<int, std::vector<std::string>> reasons_;
    suite::ItemIndex items_;  // the stored items as the row check read them, once a sheet
    LikeCodes likeCodes_;     // the same by the likeness of their codes
    int quantityPlaces_ = -1;  // the account's quantity decimals, read once per check
};

}  // namespace plan
