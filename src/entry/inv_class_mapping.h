// Tests on the mapping of material sub-item indicators to inventory classes: whether a mapped
// class is in use by plan lines, and which mappings lie on the branch of a class (the class, the
// classes below it and the classes above it), so that a new mapping can replace them.
#pragma once

#include <string>
#include <vector>

#include "entry/session.h"

namespace entry {

// True when the class has a mapping of its own and plan lines (closed ones too) use items of it
// or of a class below it. Database errors reach the caller.
bool IsInvClassUsed(Session& session, const std::string& classCode);

// The branch of a class as the coding rule ("AA" 01, one digit per level) cuts it.
struct InvClassOverlap {
    std::string classCode;              // the class itself and every class below it
    std::vector<std::string> ancestors;  // the class's codes on each level boundary, itself included
};

// True when a mapping lies on the branch of the class; `overlap` then names the branch for
// DeleteInvClassOverlap. False, with `overlap` unchanged, when there is none, for an empty class
// code, and on any error (no coding rule, for example).
bool FindInvClassOverlap(Session& session, const std::string& classCode, InvClassOverlap& overlap);

// Deletes every mapping on the branch, on the caller's connection (inside its transaction);
// returns the rows deleted. An empty branch deletes nothing.
long long DeleteInvClassOverlap(suite::Connection& conn, const InvClassOverlap& overlap);

}  // namespace entry
