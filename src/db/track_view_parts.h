// The parts the tracking statements share: the file account's (track_view.cpp) and the server's
// (track_view_server.cpp) read the same plan lines and shares and give the same columns.
#pragma once

#include <string>

namespace db::track_detail {

// The plan lines with their requisition link and names, from the plan list's view (alias l).
std::string PlanLines();
// The same lines with only what places them in their requisition line.
std::string PlanLineLinks();
// A plan line's (alias p, its kept share sh) share.
std::string ShareOfP();
// The window partition of a requisition line's plan lines (alias x).
std::string RequisitionLine(const std::string& x);
// The kept lines and the plan lines of the requisition lines they touch.
std::string TouchedLines();
// `value` on a line (alias q) with a requisition, else NULL.
std::string IfRequisition(const std::string& value);
// A line's (alias u) part of its requisition line's figure.
std::string ShareOf(const std::string& figure);
// The statement's columns up to the line's own figures (alias l for the line, u for its place).
std::string TrackColumns();
// Each plan line in question (all of them, or those of the requisition lines the kept lines touch)
// with its share (ishare), and the `more` columns.
std::string Links(bool kept, const std::string& more);
// "WITH kept AS (…)," of the lines `condition` keeps, or a bare "WITH " for every line.
std::string KeptLines(const std::string& condition);

}  // namespace db::track_detail
