// A number cell is a date only when its format shows one, and shows the digits a format that fixes
// them gives it: workbooks saved by a spreadsheet program declare their default format as a custom
// "General", and numbers in exponent, percent, fraction or text formats stay the numbers they are.
// The workbooks in data/ were saved by the spreadsheet program (calc_*, from the .fods beside them)
// and written by hand (make_minimal_xlsx.py).
#include <gtest/gtest.h>

#include <string>

#include "suite/files/spreadsheet.h"
#include "support/workbooks.h"

namespace {

using testsupport::SheetCell;

std::string Data(const std::string& name) { return std::string(PLENMOR_TEST_DATA) + "/" + name; }

TEST(SpreadsheetFormatsTest, OnlyDateAndTimeLettersOutsideTextAndBracketsMakeADate) {
    struct Format {
        const char* code;
        int kind;
    } formats[] = {
        {"General", 0},          {"GENERAL", 0},          {"general", 0},        {"0.0E+0", 0},
        {"0.00E+00", 0},         {"##0.0e+0", 0},         {"0%", 0},             {"0.00%", 0},
        {"# ?/?", 0},            {"# ?\?/?\?", 0},          {"@", 0},              {"[Red]0.00", 0},
        {"[Magenta]#,##0", 0},   {"[$-804]#,##0.00", 0},  {"\"pcs \"0", 0},      {"0.00\" ea\"", 0},
        {"General;[Red]-General", 0},                     {"yyyy\\-mm\\-dd", 1}, {"[$-804]yyyy\"年\"m\"月\"d\"日\"", 1},
        {"h:mm AM/PM", 2},       {"[$-F400]h:mm:ss AM/PM", 2},                   {"[mm]:ss", 2},
        {"[hh]:mm:ss", 2},       {"[ss]", 2},             {"yyyy\\-mm\\-dd\\ hh:mm", 3},
    };
    for (const Format& f : formats) EXPECT_EQ(suite::DateFormatKind(f.code), f.kind) << f.code;
    EXPECT_TRUE(suite::ElapsedTimeFormat("[h]:mm"));
    EXPECT_TRUE(suite::ElapsedTimeFormat("[MM]:SS"));
    EXPECT_FALSE(suite::ElapsedTimeFormat("[Magenta]h:mm"));
    EXPECT_FALSE(suite::ElapsedTimeFormat("hh:mm:ss"));
}

struct Expected {
    int row;
    const char* text;
};

void ExpectColumnB(const suite::Worksheet& sheet, const std::vector<Expected>& cases) {
    for (const Expected& c : cases)
        EXPECT_EQ(sheet.Text(c.row, 2), c.text) << sheet.Text(c.row, 1) << " (row " << c.row << ")";
}

// Saved by the spreadsheet program from calc_formats.fods: its default format is the custom
// <numFmt numFmtId="164" formatCode="General"/>.
TEST(SpreadsheetFormatsTest, AWorkbookSavedByTheSpreadsheetProgramKeepsItsNumbers) {
    ExpectColumnB(suite::ReadFirstWorksheet(Data("calc_formats.xlsx")),
                  {{1, "500"},
                   {2, "6205"},
                   {3, "12.50"},
                   {4, "1500"},
                   {5, "0.25"},
                   {6, "0.5"},
                   {7, "2026-12-20"},
                   {8, "18:30:00"},
                   {9, "30:15:00"},
                   {10, "2026-12-20 08:05:00"}});
}

// The same sheet saved in the old binary format, read through its own library.
TEST(SpreadsheetFormatsTest, TheOldBinaryFormatSavedByTheSpreadsheetProgramKeepsItsNumbers) {
    ExpectColumnB(suite::ReadFirstWorksheet(Data("calc_formats.xls")),
                  {{1, "500"}, {2, "6205"}, {3, "12.50"}, {4, "1500"}, {5, "0.25"}, {6, "0.5"}, {7, "2026-12-20"}});
}

TEST(SpreadsheetFormatsTest, AWorkbookWrittenByHandKeepsItsNumbers) {
    ExpectColumnB(suite::ReadFirstWorksheet(Data("minimal_formats.xlsx")),
                  {{1, "500"},
                   {2, "6205"},
                   {3, "1500"},
                   {4, "-12.50"},
                   {5, "36"},
                   {6, "6205"},
                   {7, "0.75"},
                   {8, "0.125"},
                   {9, "2026-12-20"},
                   {10, "18:00:00"},
                   {11, "01:30:00"},
                   {12, "36:00:00"},
                   {13, "2026-12-20"}});
}

TEST(SpreadsheetFormatsTest, FormatsThatFixTheDigitsShowThem) {
    struct Case {
        const char* code;
        double value;
        const char* text;  // empty: the format shows the number as General does
    } cases[] = {
        {"0000000000000", 202000000401, "0202000000401"},
        {"0000000000000", 1202000000401, "1202000000401"},
        {"00000", -12, "-00012"},
        {"0.00", 12.5, "12.50"},
        {"0.00", 12.345, "12.35"},
        {"0.00", -0.001, "0.00"},
        {"0", 12.5, "13"},
        {"#,##0.00", 1500, "1500.00"},
        {"0.0#", 2.5, "2.5"},
        {"0.0#", 2.456, "2.46"},
        {"[Red]0.00", 3, "3.00"},
        {"0.00_ ", 3, "3.00"},
        {"0.00;[Red]-0.00", 3, "3.00"},
        {"0.00;[Red]-0.00", -3, ""},
        {"General", 5, ""},
        {"@", 6205, ""},
        {"0.0E+0", 1500, ""},
        {"0%", 0.25, ""},
        {"# ?/?", 0.5, ""},
        {"#,##0,", 1500, ""},
        {"\"No.\"000", 7, ""},
        {"#", 7, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(suite::FixedDigitsText(c.value, c.code), c.text) << c.code << " " << c.value;
}

// Saved by the spreadsheet program from calc_item_codes.fods: 13-digit item codes as text, as a
// number under the format "0000000000000", as a number that lost its leading zero and with a
// trailing blank; a quantity under "0.00".
TEST(SpreadsheetFormatsTest, ItemCodesSavedByTheSpreadsheetProgramReadAsTheSheetShowsThem) {
    for (const char* file : {"calc_item_codes.xlsx", "calc_item_codes.xls"}) {
        SCOPED_TRACE(file);
        const suite::Worksheet sheet = suite::ReadFirstWorksheet(Data(file));
        EXPECT_EQ(sheet.sheetName, "计划");
        EXPECT_TRUE(sheet.otherSheetsWithData.empty());
        const Expected codes[] = {{2, "0201000000301"}, {3, "0202000000401"}, {4, "201000000301"},
                                  {5, "0201000000303 "}, {6, "0201000000304"}};
        for (const Expected& c : codes) EXPECT_EQ(sheet.Text(c.row, 6), c.text) << c.row;
        EXPECT_EQ(sheet.Text(3, 5), "12.50");
        EXPECT_EQ(sheet.Text(2, 5), "200");
    }
}

// A workbook stream of the old binary format too long for the compound file's small-stream area,
// read through the file's own sector table: every code keeps its zero.
TEST(SpreadsheetFormatsTest, ALongOldBinaryWorkbookKeepsTheZeroOfEveryCode) {
    const suite::Worksheet sheet = suite::ReadFirstWorksheet(Data("calc_long_codes.xls"));
    ASSERT_EQ(sheet.lastRow, 180);
    for (int row = 1; row <= 180; ++row)
        EXPECT_EQ(sheet.Text(row, 1), "0" + std::to_string(202000000000LL + row)) << row;
}

// An empty first sheet is named, and so are the other sheets that hold cells.
TEST(SpreadsheetFormatsTest, TheSheetsBesideAnEmptyFirstSheetAreNamed) {
    for (const char* file : {"calc_second_sheet.xlsx", "calc_second_sheet.xls"}) {
        const suite::Worksheet sheet = suite::ReadFirstWorksheet(Data(file));
        EXPECT_TRUE(sheet.Empty()) << file;
        EXPECT_EQ(sheet.sheetName, "Sheet1") << file;
        EXPECT_EQ(sheet.otherSheetsWithData, std::vector<std::string>{"计划"}) << file;
    }
}

// The writer the exports use declares every format but General as a custom one.
TEST(SpreadsheetFormatsTest, CustomFormatsOfTheExportsWriterKeepTheirNumbers) {
    testsupport::ScratchFolder folder;
    const auto file = folder.File("formats.xlsx");
    testsupport::WriteXlsx(file, {{0, 1, "1500", SheetCell::Number, "0.0E+0"},
                                  {1, 1, "0.25", SheetCell::Number, "0%"},
                                  {2, 1, "6205", SheetCell::Number, "@"},
                                  {3, 1, "0.5", SheetCell::Number, "# ?/?"},
                                  {4, 1, "2026-12-20", SheetCell::Date, "yyyy-mm-dd"}});
    ExpectColumnB(suite::ReadFirstWorksheet(file.string()),
                  {{1, "1500"}, {2, "0.25"}, {3, "6205"}, {4, "0.5"}, {5, "2026-12-20"}});
}

}  // namespace
