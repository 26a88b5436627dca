// Statements that fail, on either engine: a trigger that refuses a row with a message, a disk
// with no room left, and the failures as each engine words them.
#pragma once

#include <string>

#include "suite/db/database.h"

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

// The disk holding the account has no room for more than it holds now: on the embedded engine
// no write may make its file grow (a long text no longer fits); on the server every row written
// to `table` fails as the server fails for a full disk. Gives the engine's words for it.
std::string FillDisk(suite::Connection& db, const std::string& table);

}  // namespace testsupport
