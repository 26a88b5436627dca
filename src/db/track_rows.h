// The rows of plan tracking (the view qv_track) for the plan lines a condition keeps.
#pragma once

#include <string>

namespace suite {
class Connection;
}

namespace db {

// "select ..." of qv_track's columns for the plan lines that `condition` keeps (empty: every
// line). The condition reads the plan line's own columns of the view (ccode ... cpautoid, not the
// shared figures), so that it selects the plan lines before anything is shared: each requisition
// line the kept lines touch is read once with all its plan lines, kept or not.
std::string TrackRows(const std::string& condition);

// The same rows for a server account, read set-wise: a statement a server runs faster, which the
// embedded engine would run slower.
std::string TrackRowsOnServer(const std::string& condition);

// Copies tracking's rows of the plan lines `condition` keeps into the temporary table `table`
// (made anew, in autoid's order), by the statement and with the settings the account's engine
// runs it fastest with. Gives what the list reads: the table's rows, each first with its number in
// that order as ssautoid and sautoid (numbers, not text).
std::string CopyTrackRows(suite::Connection& conn, const std::string& table, const std::string& condition);

}  // namespace db
