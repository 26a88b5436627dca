// Test accounts on the throwaway server are copies of a template database. Setting up an account
// takes seconds; copying a database a fraction of that, so each kind of account is set up once per
// cluster and every test gets a copy.
#pragma once

#include <functional>
#include <string>

#include "suite/db/database.h"

namespace testsupport {

// The server text of the throwaway cluster the server runs of the suite start (a file named by
// PLENMOR_TEST_SERVER_FILE); empty for the embedded engine.
std::string TestServer();

// Creates the database `database` on `server` (the cluster's maintenance text) as a copy of the
// template `templateName`. When the cluster has no such template yet, `build` first sets up an
// account in a database of its own (it is given that database's server text), which then becomes
// the template. Parallel test processes build a template once: the build runs under an advisory
// lock of the template's name, and the built database is renamed to the template's name only when
// complete, with no connection left to it. A template lives as long as its cluster: a cluster kept
// for manual runs must be started afresh once the schema or the set-up rows change.
void CopyServerTemplate(const std::string& server, const std::string& templateName, const std::string& database,
                        const std::function<void(const std::string& buildServer)>& build);

// The connection text of the test account in `database` on `server`.
suite::ConnectionText ServerTestAccountText(const std::string& server, const std::string& database);

// Gives `folder` (created when missing) what a station needs to find the server account `text`,
// as setting the account up would have left it there.
void WriteServerAccountFolder(const std::string& folder, const suite::ConnectionText& text);

}  // namespace testsupport
