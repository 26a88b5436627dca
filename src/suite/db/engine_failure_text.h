// The words a person is told for an engine's failure that is no fault of the statement.
#pragma once

#include <string>

namespace suite {

// By the embedded engine's numbers (the server's failures take them too): a busy account, a full
// disk, a read-only file are said as such; any other failure keeps the engine's own message.
std::string ExplainedEngineFailure(int code, const std::string& message);

}  // namespace suite
