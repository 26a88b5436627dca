// Damaged copies of real workbooks (saved by a spreadsheet program), made with a fixed seed: each
// is refused with a sentence naming the file, or read as it is (the original's cells where the
// damage left the workbook the same), never half read, never ending by a signal, within 1 s of
// processor time and 300 MB. Run in the sanitized build as well (README), where a read outside a
// buffer ends the reading by a signal.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <sstream>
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

constexpr size_t kBatch = 25;  // copies read by one child: a fork for each would take longer than the reading

struct Outcome {
    int exitCode = -1;  // 0 read, 1 refused, 3 another exception, -1 the child ended while reading it
    double cpuSeconds = 0;
    std::string said;  // every cell as "row,column: text" (a formula without a result "row,column formula"), or the refusal
};

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Outcome ReadHere(const std::string& path) {
    Outcome outcome;
    const double before = ProcessorSeconds();
    try {
        const suite::Worksheet sheet = suite::ReadFirstWorksheet(path);
        for (const auto& [at, text] : sheet.cells)
            outcome.said += std::to_string(at.first) + "," + std::to_string(at.second) + ": " + text + "\n";
        for (const auto& at : sheet.formulasWithoutResult)
            outcome.said += std::to_string(at.first) + "," + std::to_string(at.second) + " formula\n";
        outcome.exitCode = 0;
    } catch (const suite::Error& e) {
        outcome.said = e.what();
        outcome.exitCode = 1;
    } catch (const std::exception& e) {
        outcome.said = e.what();
        outcome.exitCode = 3;
    }
    outcome.cpuSeconds = ProcessorSeconds() - before;
    return outcome;
}

// Reads the files one after another in a forked child, each told as "exit seconds length\n" and
// its text. A reading that ends the child (a signal, a sanitizer's report) is the one after the
// last told: it comes back with exit -1. The child's peak memory is `peakKb`.
std::vector<Outcome> ReadInOneChild(const std::vector<std::string>& paths, long& peakKb) {
    const testsupport::Reading reading = testsupport::RunInChild(
        [&](std::string& said) {
            for (const std::string& path : paths) {
                const Outcome o = ReadHere(path);
                said += std::to_string(o.exitCode) + " " + std::to_string(o.cpuSeconds) + " " + std::to_string(o.said.size()) + "\n" + o.said;
            }
            said += ".";  // the end, so that the last text keeps its line ends
            return 0;
        },
        static_cast<int>(paths.size()) * 2 + 10);
    peakKb = reading.peakKb;
    std::vector<Outcome> outcomes;
    std::istringstream in(reading.said);
    for (Outcome o; in >> o.exitCode >> o.cpuSeconds;) {
        size_t length = 0;
        in >> length;
        in.get();
        o.said.resize(length);
        in.read(o.said.data(), static_cast<std::streamsize>(length));
        outcomes.push_back(o);
    }
    if (outcomes.size() < paths.size()) {
        outcomes.push_back(Outcome{-1, 0, "ended by signal " + std::to_string(reading.signal) + ", exit " + std::to_string(reading.exitCode)});
    }
    return outcomes;
}

// What is wrong with a copy's reading, or nothing.
std::string FaultOf(const Outcome& o, const std::string& name, const testsupport::DamagedCopy& copy, const std::string& original) {
    if (o.exitCode != 0 && o.exitCode != 1) return "ended its reading: " + o.said;
    if (o.exitCode == 1 && o.said.find(name) == std::string::npos) return "refused without naming the file";
    if (o.exitCode == 0 && copy.readAsOriginal && o.said != original) return "read other cells than the original's";
    if (o.cpuSeconds > kCpuBoundSeconds) return "took " + std::to_string(o.cpuSeconds) + " s";
    return {};
}

// Reads every copy and returns how many broke the rule (the first few told in full).
int ReadEveryCopy(const std::string& fixture, const std::vector<testsupport::DamagedCopy>& copies) {
    testsupport::ScratchFolder folder;
    const std::string extension = fixture.substr(fixture.rfind('.'));
    const std::string originalPath = folder.File("original" + extension).string();
    std::ofstream(originalPath, std::ios::binary) << Contents(fixture);
    const Outcome original = ReadHere(originalPath);
    EXPECT_EQ(original.exitCode, 0) << fixture << ": " << original.said;
    int broken = 0;
    for (size_t first = 0; first < copies.size();) {
        std::vector<std::string> paths;
        for (size_t i = first; i < copies.size() && paths.size() < kBatch; ++i) {
            paths.push_back(folder.File("copy-" + std::to_string(i) + extension).string());
            std::ofstream(paths.back(), std::ios::binary) << copies[i].bytes;
        }
        long peakKb = 0;
        const std::vector<Outcome> outcomes = ReadInOneChild(paths, peakKb);
        EXPECT_LT(peakKb, kMemoryBoundKb) << fixture << ", copies from " << first;
        for (size_t k = 0; k < outcomes.size(); ++k) {
            const size_t i = first + k;
            const std::string fault = FaultOf(outcomes[k], "copy-" + std::to_string(i) + extension, copies[i], original.said);
            if (!fault.empty() && ++broken <= 10)
                ADD_FAILURE() << fixture << ", " << copies[i].what << ": " << fault << "\n" << outcomes[k].said;
        }
        first += outcomes.size();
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
