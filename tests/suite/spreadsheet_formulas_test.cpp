// A formula cell reads as the result its workbook stores; one whose workbook stores no result (a
// sheet a script wrote and no spreadsheet program ever calculated) is kept apart with no text, so
// that an import can say why instead of taking an empty or a 0 quantity. Workbooks protected by
// a password are refused with what to do.
// The workbooks in data/ were saved by the spreadsheet program (calc_formulas, calc_protected from
// the .fods beside them), written by a script library (make_script_formulas.py) and by hand
// (make_formula_cells.py, make_encrypted_package.py).
#include <gtest/gtest.h>

#include <string>

#include "suite/base/error.h"
#include "suite/files/spreadsheet.h"
#include "support/workbooks.h"

namespace {

using testsupport::SheetCell;

std::string Data(const std::string& name) { return std::string(PLENMOR_TEST_DATA) + "/" + name; }

constexpr const char* kNoResult = "<没有结果>";

// A cell as the import meets it: its text, or that its formula has no result.
std::string Seen(const suite::Worksheet& sheet, int row, int col) {
    const bool none = sheet.formulasWithoutResult.count({row, col}) > 0;
    if (none) {
        EXPECT_EQ(sheet.Text(row, col), "") << row << "," << col;
    }
    return none ? kNoResult : sheet.Text(row, col);
}

TEST(SpreadsheetFormulasTest, FormulasWithoutAStoredResultAreKeptApart) {
    testsupport::ScratchFolder folder;
    const auto written = folder.File("script_formulas.xlsx");
    // The script library stores 0 for a formula and asks the program to calculate on open.
    testsupport::WriteXlsx(written, {{0, 0, "存货编码"},
                                     {0, 2, "数量"},
                                     {1, 0, "0101001000001"},
                                     {1, 1, "六角头螺栓M12×50全螺纹"},
                                     {1, 2, "=12*3", SheetCell::Formula},
                                     {1, 3, "现货"}});
    struct Case {
        std::string file;
        int row, col;
        std::string seen;
    } cases[] = {
        {written.string(), 2, 3, kNoResult},
        {written.string(), 2, 1, "0101001000001"},
        {written.string(), 2, 4, "现货"},
        {Data("formula_cells.xlsx"), 2, 1, kNoResult},  // no value
        {Data("formula_cells.xlsx"), 3, 1, kNoResult},  // an empty value, first cell of a shared formula
        {Data("formula_cells.xlsx"), 4, 1, kNoResult},  // the shared formula's other cell
        {Data("formula_cells.xlsx"), 2, 2, ""},         // an empty text is a result
        {Data("formula_cells.xlsx"), 3, 2, "2"},
        {Data("formula_cells.xlsx"), 4, 2, "现货"},
        {Data("script_formulas.xls"), 2, 3, kNoResult},  // =12*3 with the script's empty text
        {Data("script_formulas.xls"), 3, 3, kNoResult},  // =C2*2
        {Data("script_formulas.xls"), 2, 4, ""},         // an IF may give an empty text
        {Data("script_formulas.xls"), 3, 4, "现货"},
        {Data("script_formulas.xls"), 2, 1, "0101001000001"},
        {Data("calc_formulas.xlsx"), 2, 3, "36"},
        {Data("calc_formulas.xlsx"), 3, 3, "72"},
        {Data("calc_formulas.xlsx"), 2, 4, ""},
        {Data("calc_formulas.xlsx"), 3, 4, "大批"},
        {Data("calc_formulas.xls"), 2, 3, "36"},
        {Data("calc_formulas.xls"), 3, 3, "72"},
        {Data("calc_formulas.xls"), 2, 4, ""},
        {Data("calc_formulas.xls"), 3, 1, "0101001000002"},
        // The .xls keeps "大批" only as the number 0: no text to read.
        {Data("calc_formulas.xls"), 3, 4, kNoResult},
    };
    for (const Case& c : cases) {
        const suite::Worksheet sheet = suite::ReadFirstWorksheet(c.file);
        EXPECT_EQ(Seen(sheet, c.row, c.col), c.seen) << c.file << " " << c.row << "," << c.col;
    }
}

// A code written as a formula that gives a text: its .xls keeps only the number 0, which is not what
// the sheet shows; the cell is kept apart as such, never read as "0". The same sheet as .xlsx keeps
// the text. A formula that gives the number 0 itself reads as 0.
TEST(SpreadsheetFormulasTest, AFormulasTextThatTheXlsDidNotKeepIsNeverReadAsZero) {
    const suite::Worksheet xls = suite::ReadFirstWorksheet(Data("calc_code_formulas.xls"));
    const suite::Worksheet xlsx = suite::ReadFirstWorksheet(Data("calc_code_formulas.xlsx"));
    const std::pair<int, const char*> codes[] = {{2, "0101001"}, {3, "0101002"}, {4, "0201001"}};
    for (const auto& [row, code] : codes) {
        EXPECT_EQ(Seen(xls, row, 1), kNoResult) << row;
        EXPECT_EQ(xls.formulaTextsNotKept.count({row, 1}), 1u) << row;
        EXPECT_EQ(Seen(xlsx, row, 1), code) << row;
    }
    EXPECT_EQ(Seen(xls, 4, 3), "6");  // =2*3
    EXPECT_EQ(Seen(xls, 5, 3), "0");  // =IF(C4>5;0;1)
    EXPECT_EQ(Seen(xls, 5, 1), "0201004");
    EXPECT_EQ(xls.formulaTextsNotKept.size(), 3u);
    EXPECT_TRUE(suite::ReadFirstWorksheet(Data("script_formulas.xls")).formulaTextsNotKept.empty());
}

// A sheet whose only cell in a row or column is such a formula still reaches it.
TEST(SpreadsheetFormulasTest, AFormulaWithoutResultWidensTheUsedRange) {
    const suite::Worksheet sheet = suite::ReadFirstWorksheet(Data("formula_cells.xlsx"));
    EXPECT_EQ(sheet.lastRow, 4);
    EXPECT_EQ(sheet.firstCol, 1);
    EXPECT_FALSE(sheet.Empty());
}

TEST(SpreadsheetFormulasTest, AWorkbookProtectedByAPasswordSaysWhatToDo) {
    for (const char* file : {"calc_protected.xls", "encrypted_package.xlsx"}) {
        try {
            suite::ReadFirstWorksheet(Data(file));
            ADD_FAILURE() << file << " was read";
        } catch (const suite::Error& e) {
            EXPECT_EQ(e.Description(), std::string("无法读取工作簿: ") + file +
                                           " 有密码保护, 请在表格程序中去掉密码后另存再导入");
        }
    }
}

}  // namespace
