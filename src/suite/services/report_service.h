// Report service. What the reports show is not the module's; the stand-in records which report
// was opened, and the console says in a sentence which of the suite's reports would open.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "suite/services/login.h"
#include "suite/base/session.h"

namespace suite {

// A report of the suite as a person knows it: its place among the suite's plan reports
// ("Tavrel报表 2 (共 5 张)"), or its id for one the suite does not list.
std::string SuiteReportTitle(const std::string& reportId);

class ReportService {
public:
    virtual ~ReportService() = default;
    // `owner` is the caller's optional window; nothing reads it.
    virtual bool OpenReport(const std::string& reportId, Login& login, const std::string& reserved,
                            const void* owner) = 0;
};

class RecordingReportService : public ReportService {
public:
    explicit RecordingReportService(CallLog& log, std::ostream* console = nullptr) : log_(log), console_(console) {}
    bool OpenReport(const std::string& reportId, Login& login, const std::string& reserved, const void* owner) override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    CallLog& log_;
    std::ostream* console_;
    std::vector<std::string> opened_;
};

}  // namespace suite
