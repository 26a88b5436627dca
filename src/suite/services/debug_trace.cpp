#include "suite/services/debug_trace.h"

#include <fstream>

namespace suite {

void MemoryTrace::WriteTrace(const std::string& text) {
    std::string line = log_.Redact(text);
    lines_.push_back(line);
    log_.Append("DebugTrace", "WriteTrace", {line});
    if (!file_.empty()) {
        // A trace that cannot be written must not disturb the procedure being traced.
        std::ofstream out(file_, std::ios::app);
        if (out) out << line << '\n';
    }
}

}  // namespace suite
