/*
 * Holds the session's shared services and makes a new filter, report, numbering, rights or column
 * object on each call, owned by the caller but tied to this object's log, which must outlive it.
 */
#include "suite/services/services.h"

namespace suite {

// Members are initialised in the order the class declares them, so session_ has to be declared
// before help_ and install_, which read it.
LocalServices::LocalServices(SessionConfig session, Ui& ui, CallLog& log, std::unique_ptr<Clock> clock,
                             std::ostream* console)
    : session_(std::move(session)),
      ui_(ui),
      log_(log),
      clock_(std::move(clock)),
      console_(console),
      help_(log, console, session_.helpFolder),
      wait_(log, console),
      install_(session_),
      guids_(std::make_unique<RandomGuidSource>()) {}

std::unique_ptr<GeneralFilter> LocalServices::NewGeneralFilter() {
    return std::make_unique<LocalGeneralFilter>(ui_, log_);
}
std::unique_ptr<ReportService> LocalServices::NewReportService() {
    return std::make_unique<RecordingReportService>(log_, console_);
}
std::unique_ptr<Numbering> LocalServices::NewNumbering() { return std::make_unique<LocalNumbering>(log_); }
std::unique_ptr<DataRights> LocalServices::NewDataRights() { return std::make_unique<LocalDataRights>(log_); }
std::unique_ptr<ColumnSets> LocalServices::NewColumnSets() { return std::make_unique<LocalColumnSets>(ui_, log_); }

}  // namespace suite
