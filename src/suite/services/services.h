// Where the module gets the suite's services. The suite creates most of them anew for each
// use (filters, numbering, rights, column sets, reports); the rest live as long as the session.
#pragma once

#include <memory>
#include <ostream>

#include "suite/services/clock.h"
#include "suite/services/column_sets.h"
#include "suite/services/data_rights.h"
#include "suite/services/general_filter.h"
#include "suite/services/guid.h"
#include "suite/services/help_viewer.h"
#include "suite/services/install_location.h"
#include "suite/console/interaction.h"
#include "suite/services/numbering.h"
#include "suite/services/report_service.h"
#include "suite/base/session.h"
#include "suite/services/wait_window.h"

namespace suite {

class Services {
public:
    virtual ~Services() = default;
    virtual std::unique_ptr<GeneralFilter> NewGeneralFilter() = 0;
    virtual std::unique_ptr<ReportService> NewReportService() = 0;
    virtual std::unique_ptr<Numbering> NewNumbering() = 0;
    virtual std::unique_ptr<DataRights> NewDataRights() = 0;
    virtual std::unique_ptr<ColumnSets> NewColumnSets() = 0;
    virtual HelpViewer& Help() = 0;
    virtual WaitWindow& Wait() = 0;
    virtual InstallLocation& Install() = 0;
    virtual Clock& Time() = 0;
    virtual GuidSource& Guids() = 0;
    virtual CallLog& Log() = 0;
    virtual const SessionConfig& Session() const = 0;
};

// The in-process services of one session (a console station or a test).
class LocalServices : public Services {
public:
    // `console` receives what the recording services print (reports, help topics, wait texts).
    LocalServices(SessionConfig session, Ui& ui, CallLog& log, std::unique_ptr<Clock> clock,
                  std::ostream* console = nullptr);

    std::unique_ptr<GeneralFilter> NewGeneralFilter() override;
    std::unique_ptr<ReportService> NewReportService() override;
    std::unique_ptr<Numbering> NewNumbering() override;
    std::unique_ptr<DataRights> NewDataRights() override;
    std::unique_ptr<ColumnSets> NewColumnSets() override;
    HelpViewer& Help() override { return help_; }
    WaitWindow& Wait() override { return wait_; }
    InstallLocation& Install() override { return install_; }
    Clock& Time() override { return *clock_; }
    GuidSource& Guids() override { return *guids_; }
    CallLog& Log() override { return log_; }
    const SessionConfig& Session() const override { return session_; }

private:
    SessionConfig session_;
    Ui& ui_;
    CallLog& log_;
    std::unique_ptr<Clock> clock_;
    std::ostream* console_;
    RecordingHelpViewer help_;
    RecordingWaitWindow wait_;
    SessionInstallLocation install_;
    std::unique_ptr<GuidSource> guids_;
};

}  // namespace suite
