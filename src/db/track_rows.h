// The rows of plan tracking (the view qv_track) for the plan lines a condition keeps.
#pragma once

#include <functional>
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
//
// A server account's copy keeps the process's session for its table, so that what reads through a
// connection of its own afterwards is given a session of its own: `meanwhile` runs on a thread
// aside while the server copies, once the copy holds its session, so that such a session is made
// and warmed by then (a failure there is left for the later read to meet). A file account copies
// without it.
std::string CopyTrackRows(suite::Connection& conn, const std::string& table, const std::string& condition,
                          const std::function<void()>& meanwhile = {});

}  // namespace db
