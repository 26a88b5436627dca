// The workbook reader: cell texts as a spreadsheet shows them, the used range wherever it starts,
// the three file kinds, and files that are no workbook.
#include "suite/files/spreadsheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "suite/base/error.h"
#include "support/workbooks.h"

namespace {

using testsupport::SheetCell;

// Serial 60 is a 29 February 1900 that the calendar lacks, so from 61 on the serial runs one ahead
// of a true day count. With date1904, day 0 is 1904-01-01, and 1462 is one day past the 1461 days
// of four years: 1908-01-02.
TEST(SpreadsheetTest, SerialDaysCountAsTheSpreadsheetCountsThem) {
    struct Case {
        // The fraction is the time of day: .75 of 24 hours is 18:00:00. At .9999999 less than 0.01
        // s is missing to midnight, so rounding to the second must carry into the next day.
        double serial;
        bool date1904, withTime;
        const char* text;
    } cases[] = {
        {1, false, false, "1900-01-01"},
        {59, false, false, "1900-02-28"},
        {60, false, false, "1900-02-29"},  // the day that never was
        {61, false, false, "1900-03-01"},
        {46370, false, false, "2026-12-14"},
        {46370.75, false, true, "2026-12-14 18:00:00"},
        {46370.9999999, false, true, "2026-12-15 00:00:00"},
        {0, true, false, "1904-01-01"},
        {1462, true, false, "1908-01-02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(suite::SerialDateText(c.serial, c.date1904, c.withTime), c.text) << c.serial;
}

// No fixed count of digits passes these: 17 would turn 0.1 into 0.10000000000000001, and 15 would
// turn 0.30000000000000004 into 0.3.
TEST(SpreadsheetTest, NumbersAndFormatsShowAsTheyRead) {
    struct Case {
        double value;
        const char* text;
    } numbers[] = {{12, "12"}, {12.5, "12.5"}, {0.1, "0.1"}, {-3, "-3"}, {100000, "100000"},
                   {1234567.891, "1234567.891"}, {0.30000000000000004, "0.30000000000000004"}, {1e20, "1e+20"}};
    for (const Case& c : numbers) EXPECT_EQ(suite::SpreadsheetNumberText(c.value), c.text) << c.value;

    struct Format {
        const char* code;
        // 0 is neither, 1 a date, 2 a time, and 3 both added together. The d in a quoted text or
        // in [Red] does not count, while the bracketed [h] still does.
        int kind;
    } formats[] = {{"yyyy-mm-dd", 1}, {"m/d/yy h:mm", 3}, {"h:mm:ss", 2}, {"mm:ss", 2}, {"0.00", 0},
                   {"#,##0", 0},      {"\"day\" 0", 0},   {"[Red]0.00", 0}, {"[h]:mm", 2}, {"yyyy\"年\"m\"月\"d\"日\"", 1}};
    for (const Format& f : formats) EXPECT_EQ(suite::DateFormatKind(f.code), f.kind) << f.code;
}

TEST(SpreadsheetTest, XlsxCellsAndTheUsedRange) {
    testsupport::ScratchFolder folder;
    const auto file = folder.File("cells.xlsx");
    testsupport::WriteXlsx(file, {
                                     {2, 1, "圆钢", SheetCell::Text},
                                     {2, 2, "12", SheetCell::Number},
                                     {2, 3, "12.5", SheetCell::Number, "0.00"},
                                     {3, 1, "2026-12-14", SheetCell::Date},
                                     {3, 2, "2026-12-14 18:00:00", SheetCell::Date, "yyyy-mm-dd hh:mm:ss"},
                                     {3, 3, "1", SheetCell::Bool},
                                     {4, 4, "0", SheetCell::Bool},
                                     {6, 2, "0.1", SheetCell::Number, "0%"},
                                 });
    // WriteXlsx takes rows and columns from 0 and the worksheet counts from 1: the cell written at
    // 2,1 is read at 3,2.
    suite::Worksheet sheet = suite::ReadFirstWorksheet(file.string());
    // The range spans the filled cells only: rows 2 to 6 as written become 3 to 7. The last
    // column, 5, comes from the single FALSE cell written at 4,4.
    EXPECT_EQ(sheet.firstRow, 3);
    EXPECT_EQ(sheet.lastRow, 7);
    EXPECT_EQ(sheet.firstCol, 2);
    EXPECT_EQ(sheet.lastCol, 5);
    // Fixed decimals shape the text (12.5 under 0.00 reads 12.50), but a percent format does not:
    // 0.1 stays 0.1, not 10%. Row 6 lies inside the range with no cell written and reads as an
    // empty text.
    struct Case {
        int row, col;
        const char* text;
    } cases[] = {{3, 2, "圆钢"},       {3, 3, "12"},   {3, 4, "12.50"}, {4, 2, "2026-12-14"},
                 {4, 3, "2026-12-14 18:00:00"}, {4, 4, "TRUE"}, {5, 5, "FALSE"}, {7, 3, "0.1"}, {6, 3, ""}};
    for (const Case& c : cases) EXPECT_EQ(sheet.Text(c.row, c.col), c.text) << c.row << "," << c.col;
}

TEST(SpreadsheetTest, DelimitedTextKeepsQuotedSeparators) {
    testsupport::ScratchFolder folder;
    const auto file = folder.File("rows.csv");
    // The literal is split after \xBF because a hex escape takes in the hex digits that follow,
    // and the c of code is one. The temporary stream closes at the end of the statement, so the
    // rows are on disk before they are read.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" "code,name,qty\r\n"
                                             "0101001,\"圆钢, Φ20\",12\r\n"
                                             "\"say \"\"hi\"\"\",\"two\nlines\",\r\n";
    suite::Worksheet sheet = suite::ReadFirstWorksheet(file.string());
    EXPECT_EQ(sheet.Text(1, 1), "code");
    EXPECT_EQ(sheet.Text(2, 2), "圆钢, Φ20");
    EXPECT_EQ(sheet.Text(2, 3), "12");
    EXPECT_EQ(sheet.Text(3, 1), "say \"hi\"");
    EXPECT_EQ(sheet.Text(3, 2), "two\nlines");
    // A line break inside quotes starts no new row: four lines of text make three rows.
    EXPECT_EQ(sheet.lastRow, 3);
    EXPECT_EQ(sheet.lastCol, 3);
}

TEST(SpreadsheetTest, OldBinaryWorkbook) {
    // Made by tests/suite/data/make_sample_xls.py; its rows are listed there.
    suite::Worksheet sheet = suite::ReadFirstWorksheet(std::string(PLENMOR_TEST_DATA) + "/sample.xls");
    EXPECT_EQ(sheet.firstRow, 2);
    EXPECT_EQ(sheet.Text(2, 2), "存货分类");
    // The code keeps its leading zero, which a reading as a number would lose.
    EXPECT_EQ(sheet.Text(3, 2), "0201");
    EXPECT_EQ(sheet.Text(3, 3), "平垫圈");
    EXPECT_EQ(sheet.Text(3, 5), "200");
    EXPECT_EQ(sheet.Text(4, 5), "12.5");
    EXPECT_EQ(sheet.Text(4, 6), "2026-12-14");
    EXPECT_EQ(sheet.lastRow, 4);
}

TEST(SpreadsheetTest, FilesThatAreNoWorkbookAreNamedWithTheReason) {
    testsupport::ScratchFolder folder;
    std::ofstream(folder.File("plain.xlsx")) << "not a workbook";
    // Opens with the compound file signature that .xls workbooks carry, then holds only zeros: it
    // is reported as a damaged workbook, while plain.xlsx is reported as no workbook at all.
    std::ofstream(folder.File("broken.xls"), std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                                               << std::string(100, '\0');
    std::ofstream(folder.File("notes.doc")) << "text";
    std::ofstream(folder.File("open.csv")) << "a,\"b\n";
    // Neither the .xls name nor the byte order mark before the first tag may keep the content from
    // being recognised as HTML.
    std::ofstream(folder.File("export.xls")) << "\xEF\xBB\xBF<html><body><table><tr><td>0201</td></tr></table></body></html>";
    std::filesystem::copy_file(std::string(PLENMOR_TEST_DATA) + "/calc_item_codes.ods", folder.File("计划.ods"));
    std::filesystem::copy_file(std::string(PLENMOR_TEST_DATA) + "/calc_item_codes.fods", folder.File("计划.fods"));
    struct Case {
        const char* file;
        // Owned text rather than a literal, since the message for missing.xlsx contains the
        // scratch folder's path, known only at run time.
        std::string message;
    } cases[] = {
        // Not found: named by the whole path tried.
        {"missing.xlsx", "无法读取文件 " + folder.File("missing.xlsx").string() + ": 文件不存在"},
        {"plain.xlsx", "无法读取文件 plain.xlsx: 不是工作簿(可读取 .xlsx、.xls 和 .csv 文件)"},
        {"notes.doc", "无法读取文件 notes.doc: 不是工作簿(可读取 .xlsx、.xls 和 .csv 文件)"},
        {"broken.xls", "无法读取工作簿 broken.xls: 文件已损坏, 请在表格程序中打开并另存后再导入"},
        {"open.csv", "无法读取文件 open.csv: 引号未闭合"},
        // Kinds a spreadsheet program saves: named, with what to do.
        {"计划.ods", "无法读取工作簿: 计划.ods 是 OpenDocument 表格, 请在表格程序中另存为 .xlsx 或 .xls"},
        {"计划.fods", "无法读取工作簿: 计划.fods 是 OpenDocument 表格(单个 XML 文件), 请在表格程序中另存为 .xlsx 或 .xls"},
        {"export.xls", "无法读取工作簿: export.xls 是网页文件(HTML), 请在表格程序中另存为 .xlsx 或 .xls"},
    };
    for (const Case& c : cases) {
        try {
            suite::ReadFirstWorksheet(folder.File(c.file).string());
            ADD_FAILURE() << c.file << " was read";
        } catch (const suite::Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(SpreadsheetTest, AWorkbookIsKnownByItsContentNotItsName) {
    testsupport::ScratchFolder folder;
    const auto file = folder.File("cells.xlsx");
    testsupport::WriteXlsx(file, {{0, 0, "x", SheetCell::Text}});
    std::filesystem::copy_file(file, folder.File("copy.zip"));
    // An .xlsx is itself a zip package, so the .zip name changes nothing in the content that
    // decides.
    EXPECT_EQ(suite::ReadFirstWorksheet(folder.File("copy.zip").string()).Text(1, 1), "x");
}

}  // namespace
