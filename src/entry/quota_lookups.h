// Look-ups on which the expense-quota check of a plan rests: the accounting period of a date, the
// material sub-item indicator of an item, and what remains of a department's verified quota.
// Each runs on the shared connection, or on the connection given (a transaction's, so that it
// reads what the transaction wrote); database errors reach the caller.
#pragma once

#include <cstdint>
#include <string>

#include "entry/session.h"
#include "suite/base/decimal.h"
#include "suite/db/database.h"

namespace entry {

// The year of the login account's accounting period that holds the date, as text; `period` gets
// the period number as text. The date may carry a time ("2024-05-31T00:00:00"): only its date
// counts. No such period: empty text, `period` unchanged.
std::string GetPeriodOfDate(Session& session, const std::string& dateText, std::string& period);
std::string GetPeriodOfDate(Session& session, suite::Connection& conn, const std::string& dateText, std::string& period);

// The indicator of an item as "code-name", found through the mapping whose class code begins
// the item's class code (the deepest such mapping when several would); empty text when none.
// An item that does not exist, or has no class, raises suite::Error.
std::string GetInvIndicator(Session& session, const std::string& invCode);
std::string GetInvIndicator(suite::Connection& conn, const std::string& invCode);

// What remains of the verified quota of a department, indicator, year and period after the
// planned amounts of open plan lines due in that period, and (out) the quota itself; both 0 when
// no verified quota matches. Quotas kept for the department, for one below it or for one above
// it in the code hierarchy qualify; a quota row is netted with the plans of exactly its own
// department. When several rows qualify, the department's own row is taken, else the first by
// department code. verifiedPlansOnly: only verified plans count. leaveOutPlanId: a plan whose
// stored lines are not counted (0 for a plan not yet saved). An empty department code, or a
// year or period that is no whole number, matches no quota.
suite::Decimal GetQuotaBalance(Session& session, const std::string& depCode, const std::string& year,
                               const std::string& period, suite::Decimal& quota, bool verifiedPlansOnly,
                               const std::string& indicatorCode, int32_t leaveOutPlanId);
suite::Decimal GetQuotaBalance(Session& session, suite::Connection& conn, const std::string& depCode,
                               const std::string& year, const std::string& period, suite::Decimal& quota,
                               bool verifiedPlansOnly, const std::string& indicatorCode, int32_t leaveOutPlanId);

}  // namespace entry
