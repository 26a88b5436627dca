/*
 * Notes each request to open a report in a list and in the call log, and prints a sentence about
 * it when a console was given. No report is rendered, and the answer is true for any id.
 */
#include "suite/services/report_service.h"

#include <iterator>

namespace suite {
namespace {

// The suite's plan reports, in the order its report menu lists them.
constexpr const char* kPlanReports[] = {
    "ST[__]b4b841e3-0c34-4e77-a8ad-2dd45a22728c", "ST[__]b0450aea-a52a-468b-abe3-05e4f1d8d228",
    "ST[__]f9455c9d-dd85-42cd-9c6c-c0bc47db5e06", "ST[__]3314acae-f59a-487d-abb0-8ffbd6e0eb0d",
    "ST[__]512781ad-4bc2-452c-b0d8-0cbaf5165130"};

}  // namespace

// The number is the place in kPlanReports, so reordering that table renames reports; the total
// follows its size. The second entry gives 2 of 5.
std::string SuiteReportTitle(const std::string& reportId) {
    const size_t count = std::size(kPlanReports);
    for (size_t i = 0; i < count; ++i)
        if (reportId == kPlanReports[i])
            return "Tavrel报表 " + std::to_string(i + 1) + " (共 " + std::to_string(count) + " 张)";
    return "报表 " + reportId;
}

bool RecordingReportService::OpenReport(const std::string& reportId, Login& login, const std::string& reserved,
                                        const void*) {
    opened_.push_back(reportId);
    log_.Append("ReportService", "OpenReport", {reportId, login.cUserId(), reserved}, "true");
    if (console_)
        *console_ << "报表服务: 打开套件的" << SuiteReportTitle(reportId)
                  << "; 报表的内容由套件给出, 本模块没有它的窗口\n";
    return true;
}

}  // namespace suite
