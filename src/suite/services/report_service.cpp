#include "suite/services/report_service.h"

namespace suite {

bool RecordingReportService::OpenReport(const std::string& reportId, Login& login, const std::string& reserved,
                                        const void*) {
    opened_.push_back(reportId);
    log_.Append("ReportService", "OpenReport", {reportId, login.cUserId(), reserved}, "true");
    if (console_) *console_ << "report: " << reportId << '\n';
    return true;
}

}  // namespace suite
