// Damaged copies of real workbooks (saved by a spreadsheet program), made with a fixed seed: each
// is refused with a sentence naming the file, or read as it is (the original's cells where the
// damage left the workbook the same), never half read, never ending by a signal, within 1 s of
// processor time and 300 MB. Run in the sanitized build as well (README), where a read outside a
// buffer ends the reading by a signal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "suite/base/error.h"
#include "suite/files/spreadsheet.h"
#include "support/child_reading.h"
#include "support/damaged_workbooks.h"
#include "support/workbooks.h"

namespace {

constexpr uint32_t kSeed = 7201;
constexpr double kCpuBoundSeconds = 1.0;
constexpr long kMemoryBoundKb = 300 * 1024;

std::string Contents(const std::string& file) {
    std::ifstream in(std::string(PLENMOR_TEST_DATA) + "/" + file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the file in a forked child: every cell as "row,column: text" (a formula without a stored
// result as "row,column formula"), exit 0; the refusal, exit 1; anything else thrown, exit 3.
testsupport::Reading Read(const std::string& path) {
    return testsupport::RunInChild([&](std::string& said) {
        try {
            const suite::Worksheet sheet = suite::ReadFirstWorksheet(path);
            for (const auto& [at, text] : sheet.cells) said += std::to_string(at.first) + "," + std::to_string(at.second) + ": " + text + "\n";
            for (const auto& at : sheet.formulasWithoutResult) said += std::to_string(at.first) + "," + std::to_string(at.second) + " formula\n";
            return 0;
        } catch (const suite::Error& e) {
            said = e.what();
            return 1;
        } catch (const std::exception& e) {
            said = e.what();
            return 3;
        }
    });
}

// Reads every copy and returns how many broke the rule (the first few told in full).
int ReadEveryCopy(const std::string& fixture, const std::vector<testsupport::DamagedCopy>& copies) {
    testsupport::ScratchFolder folder;
    const std::string extension = fixture.substr(fixture.rfind('.'));
    const std::string originalPath = folder.File("original" + extension).string();
    std::ofstream(originalPath, std::ios::binary) << Contents(fixture);
    const testsupport::Reading original = Read(originalPath);
    EXPECT_EQ(original.exitCode, 0) << fixture << ": " << original.said;
    int broken = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        const std::string name = "copy-" + std::to_string(i) + extension;
        std::ofstream(folder.File(name), std::ios::binary) << copies[i].bytes;
        const testsupport::Reading reading = Read(folder.File(name).string());
        std::string fault;
        if (reading.exitCode != 0 && reading.exitCode != 1)
            fault = "ended by signal " + std::to_string(reading.signal) + " (exit " + std::to_string(reading.exitCode) + ")";
        else if (reading.exitCode == 1 && reading.said.find(name) == std::string::npos)
            fault = "refused without naming the file";
        else if (reading.exitCode == 0 && copies[i].readAsOriginal && reading.said != original.said)
            fault = "read other cells than the original's";
        else if (reading.cpuSeconds > kCpuBoundSeconds)
            fault = "took " + std::to_string(reading.cpuSeconds) + " s";
        else if (reading.peakKb > kMemoryBoundKb)
            fault = "took " + std::to_string(reading.peakKb / 1024) + " MB";
        if (fault.empty()) continue;
        if (++broken <= 10) ADD_FAILURE() << fixture << ", " << copies[i].what << ": " << fault << "\n" << reading.said;
    }
    return broken;
}

TEST(WorkbookFuzzTest, DamagedWorkbooksAreRefusedWholeOrReadAsTheyAre) {
    // A workbook stream in the small streams' area, and one in sectors of its own.
    for (const char* fixture : {"calc_formulas.xls", "calc_long_codes.xls"}) {
        const std::vector<testsupport::DamagedCopy> copies = testsupport::DamagedXlsCopies(Contents(fixture), kSeed);
        ASSERT_GT(copies.size(), 150u) << fixture;
        EXPECT_EQ(ReadEveryCopy(fixture, copies), 0) << fixture << " of " << copies.size() << " copies";
    }
    for (const char* fixture : {"calc_formulas.xlsx"}) {
        const std::vector<testsupport::DamagedCopy> copies = testsupport::DamagedXlsxCopies(Contents(fixture), kSeed);
        ASSERT_GT(copies.size(), 150u) << fixture;
        EXPECT_EQ(ReadEveryCopy(fixture, copies), 0) << fixture << " of " << copies.size() << " copies";
    }
}

}  // namespace
