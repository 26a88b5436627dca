// The key a server transaction locks (Connection::LockKeys) before it writes into a table whose
// keys it gives itself as the largest plus one, or whose rows it rewrites as a set: one such writer
// of the table at a time. The same key wherever the table's name is written, whatever its case.
#pragma once

#include <string>

namespace suite {

std::string TableLockKey(const std::string& table);

}  // namespace suite
