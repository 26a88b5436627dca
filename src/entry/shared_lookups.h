// Small look-ups that windows of several areas share: a new identifier text, item data, and two
// workflow questions about a plan. Each runs on the shared connection.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "entry/session.h"
#include "suite/base/decimal.h"
#include "suite/db/database.h"
#include "suite/services/guid.h"

namespace entry {

// A new GUID as 32 upper-case hexadecimal digits without separators; suite::Error when none can
// be made. The overload without a source uses one random source for
// the process.
std::string NewGuidText(suite::GuidSource& source);
std::string NewGuidText();

// The conversion rate of the item's unit named in csacomunitcode (0 when the item or the unit has
// none) and (out) the item's igrouptype (0 when the item is not found). An error gives what was
// read before it.
suite::Decimal GetInvChangeRate(Session& session, const std::string& invCode, int16_t& groupType);

// The item's stock on hand in every warehouse, stock reserved for a sales order not counted; 0
// when it has none.
suite::Decimal CurrentStockOf(suite::Connection& conn, const std::string& invCode);

// The same for many items, in a few statements instead of one per item: each code's figure by the
// code as given (every code present, 0 when it has none).
std::map<std::string, suite::Decimal> CurrentStocksOf(suite::Connection& conn, const std::vector<std::string>& invCodes);

// The item's purchaser code; empty when it has none or the item does not exist.
std::string GetInvPurPerson(Session& session, const std::string& invCode);

// Whether the person mapped to the logged-in user has an open task (state 0) on the plan in the
// login's account, in the year of the plan's running flow (the login's year when none runs): a
// plan submitted in December is approved in January on December's task. An error gives false.
bool HasPendingTask(Session& session, int32_t planId);

// Whether the approval flow running for the plan, of whatever year, forbids changing its business
// data. A plan with no running flow may be edited; when any definition of the running flow forbids it, or when the
// workflow database cannot be read, editing is forbidden.
bool WorkflowForbidsEdit(Session& session, int32_t planId, const std::string& planCode);

}  // namespace entry
