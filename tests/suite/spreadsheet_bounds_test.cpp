// The import reads within bounds: workbooks made to exhaust it are refused, each with its file
// and its bound named, while the reading process stays small.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "suite/files/compound_file.h"
#include "support/child_reading.h"
#include "support/compound_writer.h"
#include "support/hostile_workbooks.h"
#include "support/workbooks.h"

namespace {

using testsupport::Reading;

Reading ReadInChild(const std::string& file) { return testsupport::ReadInChild(PLENMOR_READ_WORKBOOK, {file}); }

struct Case {
    const char* file;
    int exitCode;
    const char* said;
};

// Reads the case's file in a child process and checks what it said; returns the reading.
Reading ExpectReading(const testsupport::ScratchFolder& folder, const Case& c) {
    const Reading reading = ReadInChild(folder.File(c.file).string());
    EXPECT_EQ(reading.exitCode, c.exitCode) << c.file;
    EXPECT_EQ(reading.said, c.said);
    return reading;
}

TEST(SpreadsheetBoundsTest, HostileWorkbooksAreRefusedWithTheirBoundInLittleMemory) {
    testsupport::ScratchFolder folder;
    testsupport::WriteInflatingWorkbook(folder.File("bomb.xlsx"), size_t{1} << 30);
    testsupport::WriteLyingDirectoryWorkbook(folder.File("lying.xlsx"));
    testsupport::WriteLongWorkbook(folder.File("rows.xlsx"), 1000000);
    testsupport::WriteLongCsv(folder.File("rows.csv"), 1000000);
    testsupport::WriteEntityWorkbook(folder.File("entities.xlsx"));
    testsupport::WriteWorkbookBesideAnInflatingSheet(folder.File("beside.xlsx"), size_t{64} << 20);
    const Case cases[] = {
        {"bomb.xlsx", 1, "工作簿过大: bomb.xlsx 的部件 xl/worksheets/sheet1.xml 解压后超过 32 MB"},
        {"lying.xlsx", 0, "rows 1"},  // read as it is, not as its directory says
        {"rows.xlsx", 1, "工作簿过大: rows.xlsx 超过 10000 行"},
        {"rows.csv", 1, "工作簿过大: rows.csv 超过 10000 行"},
        {"entities.xlsx", 1, "无法读取工作簿 entities.xlsx: 部件 xl/worksheets/sheet1.xml 定义了实体, 不予展开"},
        // Another sheet is only looked through for a value, never read whole.
        {"beside.xlsx", 0, "rows 1"},
    };
    for (const Case& c : cases) EXPECT_LT(ExpectReading(folder, c).peakKb, 200 * 1024) << c.file;
}

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PLENMOR_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put16(std::string& b, size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// An old binary workbook whose compound file or records do not add up is refused whole, with what
// to do, before the library reads a byte of it: the library trusts what the file says of itself
// (a name's length, a chain, a sheet's range) and reads outside its buffers, loops or half reads.
TEST(SpreadsheetBoundsTest, DamagedOldBinaryWorkbooksAreRefusedWhole) {
    const std::string formulas = Fixture("calc_formulas.xls");  // the directory in sector 9, the texts at 3200
    ASSERT_EQ(formulas.size(), 6144u);
    const size_t workbookEntry = 10 * 512 + 128, sharedTexts = 3200;
    ASSERT_EQ(formulas.compare(workbookEntry, 4, std::string("W\0o\0", 4)), 0);
    ASSERT_EQ(formulas.compare(sharedTexts, 4, std::string("\xfc\x00\xa2\x00", 4)), 0);
    // The remark of row 2, a formula that stores an empty text: a special value of kind 3.
    const size_t emptyTextFormula = 3909;
    ASSERT_EQ(formulas.compare(emptyTextFormula, 4, std::string("\x06\x00\x39\x00", 4)), 0);
    ASSERT_EQ(formulas.compare(emptyTextFormula + 4 + 6, 8, std::string("\x03\0\0\0\0\0\xff\xff", 8)), 0);
    const struct {
        const char* file;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"cut-1.xls", [](std::string& b) { b.resize(b.size() - 1); }},
        {"cut-64.xls", [](std::string& b) { b.resize(b.size() - 64); }},
        {"name.xls", [&](std::string& b) { Put16(b, workbookEntry + 0x40, 0xFFFF); }},
        {"size.xls", [&](std::string& b) { Put32(b, workbookEntry + 0x78, 5000); }},
        // The sector table's own sector listed as a table sector 109 times.
        {"table.xls", [](std::string& b) {
             Put32(b, 0x2C, 109);
             for (size_t i = 1; i < 109; ++i) Put32(b, 0x4C + 4 * i, static_cast<unsigned char>(b[0x4C]));
         }},
        {"loop.xls", [](std::string& b) { Put32(b, 512 + 4 * 9, 9); }},  // the directory's chain names itself
        {"small-table-count.xls", [](std::string& b) { Put32(b, 0x40, 2); }},
        {"small-table-start.xls", [](std::string& b) { Put32(b, 0x3C, 0); }},
        {"small-cutoff.xls", [](std::string& b) { Put32(b, 0x38, 0); }},
        {"texts-short.xls", [&](std::string& b) { Put16(b, sharedTexts + 2, 0xA1); }},
        {"text-longer.xls", [&](std::string& b) { Put16(b, sharedTexts + 12, 0xFF); }},
        // A special value of a kind the format does not have: no result to read, not an empty cell.
        {"formula-kind-7f.xls", [&](std::string& b) { b[emptyTextFormula + 4 + 6] = '\x7f'; }},
        {"formula-kind-ff.xls", [&](std::string& b) { b[emptyTextFormula + 4 + 6] = '\xff'; }},
        // A number record of 14 bytes turned into a range record: the sheet gives its range twice.
        {"ranges.xls", [](std::string& b) {
             b = Fixture("calc_long_codes.xls");
             b[b.find(std::string("\x03\x02\x0e\x00", 4))] = '\x00';
         }},
    };
    testsupport::ScratchFolder folder;
    for (const auto& c : cases) {
        std::string bytes = formulas;
        c.damage(bytes);
        std::ofstream(folder.File(c.file), std::ios::binary) << bytes;
        const std::string said = "无法读取工作簿 " + std::string(c.file) + ": 文件已损坏, 请在表格程序中打开并另存后再导入";
        EXPECT_LT(ExpectReading(folder, {c.file, 1, said.c_str()}).peakKb, 300 * 1024) << c.file;
    }
    std::ofstream(folder.File("whole.xls"), std::ios::binary) << formulas;
    ExpectReading(folder, {"whole.xls", 0, "rows 3"});
}

// Zeros after the last record of a saved workbook's stream, at every length across the bounds that
// matter: under a record header's worth, past it, and across the small-stream area's end (a stream
// of 4096 bytes or more lies in sectors of its own). Each copy is read as the original or refused
// as damaged, never said to hold no sheet. The library misreads a small stream with a record's
// worth of padding, so that is refused.
TEST(SpreadsheetBoundsTest, AWorkbookPaddedAfterItsLastRecordIsReadOrRefusedAsDamaged) {
    const std::string saved = Fixture("calc_formulas.xls");
    const std::optional<suite::CompoundFile> compound =
        suite::CompoundFile::Open(suite::CompoundFile::Bytes(saved.begin(), saved.end()));
    ASSERT_TRUE(compound);
    const std::optional<suite::CompoundFile::Bytes> stream = compound->Stream(u"Workbook");
    ASSERT_TRUE(stream);
    const std::string records(stream->begin(), stream->end());
    ASSERT_EQ(records.size(), 2202u);
    const size_t toCutoff = 4096 - records.size();
    testsupport::ScratchFolder folder;
    for (size_t padding : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{5}, size_t{64}, size_t{1000}, toCutoff - 1,
                           toCutoff, toCutoff + 1, size_t{4095}, size_t{4096}, size_t{4097}, size_t{8191}}) {
        const std::string file = "padded-" + std::to_string(padding) + ".xls";
        std::ofstream(folder.File(file), std::ios::binary) << testsupport::CompoundFileOf(records + std::string(padding, '\0'));
        const bool read = padding < 4 || records.size() + padding >= 4096;
        const std::string damaged = "无法读取工作簿 " + file + ": 文件已损坏, 请在表格程序中打开并另存后再导入";
        const Reading reading = ReadInChild(folder.File(file).string());
        EXPECT_EQ(reading.exitCode, read ? 0 : 1) << file;
        EXPECT_EQ(reading.said, read ? "rows 3" : damaged) << file;
    }
}

TEST(SpreadsheetBoundsTest, ASheetAsLongAsTheBoundIsRead) {
    testsupport::ScratchFolder folder;
    testsupport::WriteLongWorkbook(folder.File("full.xlsx"), 10000);
    testsupport::WriteLongCsv(folder.File("full.csv"), 10000);
    testsupport::WriteLongCsv(folder.File("over.csv"), 10001);
    const Case cases[] = {
        {"full.xlsx", 0, "rows 10000"},
        {"full.csv", 0, "rows 10000"},
        {"over.csv", 1, "工作簿过大: over.csv 超过 10000 行"},
    };
    for (const Case& c : cases) ExpectReading(folder, c);
}

}  // namespace
