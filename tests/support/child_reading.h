// A workbook read in a process of its own (the read_workbook program), so that a test can hold
// the reading to bounds of time and memory and see it end by a signal.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Reading {
    std::string said;        // what the program printed, without the last line end
    int exitCode = -1;       // -1 when it ended by a signal
    int signal = 0;
    long peakKb = 0;         // peak resident memory
    double cpuSeconds = 0;   // processor time, user and system
};

// Runs `program` with `arguments` in a child limited to `cpuLimitSeconds` of processor time.
Reading ReadInChild(const std::string& program, const std::vector<std::string>& arguments, int cpuLimitSeconds = 20);

// Runs `body` in a forked child so limited: what it puts in its text is said, what it returns is
// its exit. Cheaper than a program of its own where many files are read; the peak memory then
// counts what the child shares with this process.
Reading RunInChild(const std::function<int(std::string&)>& body, int cpuLimitSeconds = 20);

}  // namespace testsupport
