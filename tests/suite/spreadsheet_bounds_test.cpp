// The import reads within bounds: workbooks made to exhaust it are refused, each with its file
// and its bound named, while the reading process stays small.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/hostile_workbooks.h"
#include "support/workbooks.h"

namespace {

struct Reading {
    std::string said;
    int exitCode = -1;
    long peakKb = 0;
};

// Reads the file in a child process: what it says, how it ends, its peak resident memory.
Reading ReadInChild(const std::string& file) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(PLENMOR_READ_WORKBOOK, PLENMOR_READ_WORKBOOK, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Reading reading;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) reading.said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    reading.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    reading.peakKb = usage.ru_maxrss;
    while (!reading.said.empty() && reading.said.back() == '\n') reading.said.pop_back();
    return reading;
}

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

// An old binary workbook whose sheet gives its range twice (a number record turned into a range
// record) is refused as damaged before the library, which sizes its cells by each range, reads it.
TEST(SpreadsheetBoundsTest, AnOldBinarySheetWithTwoRangesIsRefusedAsDamaged) {
    testsupport::ScratchFolder folder;
    std::ifstream in(std::string(PLENMOR_TEST_DATA) + "/calc_long_codes.xls", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t number = bytes.find(std::string("\x03\x02\x0e\x00", 4));  // a number record of 14 bytes
    ASSERT_NE(number, std::string::npos);
    bytes[number] = '\x00';
    std::ofstream(folder.File("ranges.xls"), std::ios::binary) << bytes;
    ExpectReading(folder, {"ranges.xls", 1, "无法读取工作簿 ranges.xls: 文件已损坏"});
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
