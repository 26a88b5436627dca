// The spreadsheet import window "Tavrel导入": reads the first worksheet of a workbook into a grid
// laid out by the import settings (qv_std), gives every row an inventory code (an existing item,
// or a new code numbered per inventory class), creates the inventory records still missing and
// lets the person mark the rows to take over. The plan window shows it modally and fills its
// lines from the marked rows only when the person confirmed.
//
// The grid: row 0 captions, rows 1… one per worksheet line; column 0 the mark "Y"; columns 1…N
// one per settings row, captioned "item name(field)"; the last column the inventory code
// "存货编码(cinvcode)", its back colour the outcome of the row check.
#pragma once

#include <map>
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
constexpr long kRefusedCodeColour = 0x80000011L;  // the system's grey text: the row was refused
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
    // read is reported and leaves the grid as it was.
    void ReadWorkbook(const std::string& path);
    void CheckImportRows();
    void CreateInventoryRecords();

    // Whether the person left with "确认"; only then are the plan's lines filled.
    bool Confirmed() const { return confirmed_; }
    bool IsMarked(int row) const { return VSG1.TextMatrix(row, 0) == "Y"; }
    int CodeColumn() const { return VSG1.Cols() - 1; }
    // Why a row was refused by the check (empty when it was not).
    std::string RefusedBecause(int row) const;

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
    std::vector<Setting> ReadSettings(bool withItemNames);
    void InitImportGrid();
    std::string UnreadableSheet(const suite::Worksheet& sheet);
    void SetImportCaptions();
    int ColumnOfField(const std::string& field) const;
    std::string NewCode(const std::string& classCode, int serialWidth, bool codeLengthMode, int sampleLength,
                        std::string& refusal);
    void Refuse(int row, const std::string& reason);
    std::string ValueFault(suite::Connection& conn, int row);
    void CheckSheetCode(int row, std::map<std::string, int>& sheetCodes);
    // Whether every marked row's item exists; the rows whose item does not are refused with their
    // reasons and the person is told which.
    bool MarkedItemsExist();
    // Rows holding a value typing would refuse, or a code that would make a second item: never
    // marked, whatever code they bring.
    bool Markable(int row) const { return !VSG1.TextMatrix(row, CodeColumn()).empty() && !unmarkable_.count(row); }

    int startRow_ = 1, startCol_ = 1, gridCols_ = 1;
    bool confirmed_ = false;
    std::map<std::string, long long> lastSerial_;  // class code -> last serial given in this check
    std::map<int, std::string> refusals_;
    std::set<int> unmarkable_;
    LikeCodes likeCodes_;  // the stored items as the row check found them
};

}  // namespace plan
