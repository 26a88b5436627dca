// A statement that fails part-way, on either engine: a trigger that refuses a row with a message.
#pragma once

#include <string>

#include "suite/database.h"

namespace testsupport {

// Before `event` (INSERT, UPDATE or DELETE) on `table`, each row for which `when` holds (it may
// name NEW and OLD) makes the statement fail with `message`. `name` names the trigger.
void AddFailingTrigger(suite::Connection& db, const std::string& name, const std::string& event,
                       const std::string& table, const std::string& when, const std::string& message);

// The failure a station reports for that refusal: the server's say they come from a statement.
std::string RefusalText(suite::Connection& db, const std::string& message);

// What `db` reports for `sql`, a statement expected to fail (each engine words its failures in
// its own way); "" when it does not fail.
std::string FailureOf(suite::Connection& db, const std::string& sql);

}  // namespace testsupport
