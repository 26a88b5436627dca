// Trace sink of the workflow procedures: an in-memory log and, on request, a file. Connection
// texts are masked before anything is kept or written.
#pragma once

#include <string>
#include <vector>

#include "suite/base/session.h"

namespace suite {

class DebugTrace {
public:
    virtual ~DebugTrace() = default;
    virtual void WriteTrace(const std::string& text) = 0;
};

class MemoryTrace : public DebugTrace {
public:
    explicit MemoryTrace(CallLog& log) : log_(log) {}
    void WriteTrace(const std::string& text) override;

    const std::vector<std::string>& Lines() const { return lines_; }
    // Also append every later line to this file; empty path stops it.
    void SetFile(const std::string& path) { file_ = path; }

private:
    CallLog& log_;
    std::vector<std::string> lines_;
    std::string file_;
};

}  // namespace suite
