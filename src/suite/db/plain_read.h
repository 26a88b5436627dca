// Whether a statement only reads: it may then run on the session of another connection's open
// transaction (pg_idle_sessions.h) without changing what that transaction does.
#pragma once

#include <string>

namespace suite {

// A SELECT (or WITH … SELECT) that writes nothing, locks nothing and makes no table: none of the
// words INSERT, UPDATE, DELETE, MERGE, INTO, SHARE (FOR SHARE), LOCK, NEXTVAL, SETVAL, and no function
// whose name begins pg_advisory or set_config. Names and texts in quotes do not count.
bool IsPlainRead(const std::string& sql);

}  // namespace suite
