// Accounts that upgrade. An account records the version of its schema in a named option row
// (accinformation, sub-system "ST", cid and cName `iSchemaVersion`); an account made before
// accounts recorded one is version 0. Opening runs, in order, the upgrade steps from the
// account's version to this program's, then makes the module's views anew; every opening adds the
// option rows the registry has and the account lacks, and the default layouts it lacks.
//
// A file account's four files are copied aside (a folder beside them, db/account_aside.h) before a
// step runs, by one opening at a time; a server account upgrades in one transaction. An account
// newer than the program is refused, unchanged.
//
// Changing a table of an account means one more step below and kAccountVersion one higher: a
// step is never changed or removed once released, so an account any earlier program made opens. A
// file account is copied aside only when a step changes it (some change only server accounts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "suite/db/database.h"

namespace db {

// The version of the accounts this program makes.
inline constexpr int kAccountVersion = 11;
inline constexpr const char* kVersionRow = "iSchemaVersion";

// The version the account records; 0 when it records none. Throws suite::Error when the row
// holds no whole number.
int AccountVersion(suite::Connection& conn);

// Writes `version` into the account's version row, inserting the row when missing.
void RecordAccountVersion(suite::Connection& conn, int version);

struct UpgradeReport {
    int from = 0;                           // the version the account had
    int to = 0;                             // the version it has now
    std::string aside;                      // the folder holding the whole copy (file accounts upgraded)
    std::vector<std::string> steps;         // what each step run did
    std::vector<std::string> said;          // what the steps changed that a person must be told
    std::vector<std::string> addedOptions;  // option rows added ("ST 7249")
};

// Brings the account behind `conn` (open, no transaction) to this program's version. Throws
// suite::Error, the account unchanged, when it is newer than the program or a step fails (a file
// account's copy then still stands aside).
UpgradeReport UpgradeAccount(suite::Connection& conn);

// What a person is told of an upgrade, one line each: the versions and the copy aside, what the
// steps changed that a person must know, the option rows added. None when the opening changed nothing.
std::vector<std::string> UpgradeNotices(const UpgradeReport& report);

// What an opening tells, through `show`, one line each: the versions and the copy aside, then what
// upgrades changed that the account keeps and no station has shown yet (db/upgrade_notices.h: this
// upgrade's and any an opening stopped before telling left), then the option rows added.
void ShowUpgradeNotices(suite::Connection& conn, const UpgradeReport& report,
                        const std::function<void(const std::string&)>& show);

}  // namespace db
