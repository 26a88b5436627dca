// The parts the tracking statements share: the file account's (track_view.cpp) and the server's
// (track_view_server.cpp) read the same plan lines and shares and give the same columns. The
// figures and the place rule both share are declared in track_figures.h.
#pragma once

#include <string>

namespace db::track_detail {

// The plan lines with their requisition link and names, from the plan list's view (alias l).
std::string PlanLines();
// The same lines with only what places them in their requisition line.
std::string PlanLineLinks();
// The kept lines (the statement's `kept`) and the plan lines of the requisition lines they touch.
std::string TouchedLines();
// `value` on a line (alias q) with a requisition, else NULL.
std::string IfRequisition(const std::string& value);
// The statement's columns up to the shared figures, each the line's part of its requisition
// line's (alias l for the line, u for its place); the figures of the plan line itself follow.
std::string TrackColumns();
// Each plan line in question (all of them, or those of the requisition lines the kept lines touch)
// with its share (ishare), and the `more` columns.
std::string Links(bool kept, const std::string& more);
// "WITH kept AS (…)," of the lines `condition` keeps, or a bare "WITH " for every line.
std::string KeptLines(const std::string& condition);

}  // namespace db::track_detail
