// What a confirmed import says it took, and which of the sheet's rows stayed behind with why: a
// person who sees fewer lines than the sheet had rows learns which to correct. Blank lines of the
// sheet are no rows of the grid and are not counted.
#include <algorithm>
#include <utility>
#include <vector>

#include "plan/window/frm_export_excel.h"

namespace plan {
namespace {

// The reasons named; the rows beyond them are only counted.
constexpr size_t kReasonsNamed = 10;

// A reason without the sheet row it begins with: rows sharing a reason are named together before it.
std::string WithoutRow(const std::string& reason, const std::string& rowText) {
    if (reason.compare(0, rowText.size(), rowText) != 0) return reason;
    const size_t rest = reason.find_first_not_of(" :", rowText.size());
    return rest == std::string::npos ? std::string() : reason.substr(rest);
}

}  // namespace

std::string FrmExportExcel::TakenSentence() const {
    int taken = 0, left = 0, unnamed = 0;
    // Each reason with the sheet rows that stayed behind for it, in the order of their first row.
    std::vector<std::pair<std::string, std::vector<int>>> reasons;
    for (int r = 1; r < VSG1.Rows(); ++r) {
        if (IsMarked(r)) {
            ++taken;
            continue;
        }
        ++left;
        // A row the check passed stayed behind only because the person did not mark it.
        std::string why;
        auto found = reasons_.find(r);
        if (Refused(r) && found != reasons_.end())
            for (const std::string& reason : found->second) {
                const std::string own = WithoutRow(reason, SheetRowText(r));
                if (!own.empty()) why += (why.empty() ? "" : ", ") + own;
            }
        if (why.empty()) why = Refused(r) ? "不能导入" : "没有选择";
        auto same = std::find_if(reasons.begin(), reasons.end(), [&](const auto& kept) { return kept.first == why; });
        if (same != reasons.end()) {
            same->second.push_back(SheetRow(r));
        } else if (reasons.size() < kReasonsNamed) {
            reasons.emplace_back(why, std::vector<int>{SheetRow(r)});
        } else {
            ++unnamed;
        }
    }
    std::string text = "导入 " + std::to_string(taken) + " 行";
    if (left == 0) return text;
    text += "; " + std::to_string(left) + " 行未导入: ";
    for (size_t k = 0; k < reasons.size(); ++k) {
        std::string rows;
        for (int row : reasons[k].second) rows += (rows.empty() ? "" : "、") + std::to_string(row);
        text += (k == 0 ? "" : "; ") + ("工作表第" + rows + "行 " + reasons[k].first);
    }
    if (unnamed > 0) text += "; 另有 " + std::to_string(unnamed) + " 行因其他原因未导入";
    return text;
}

}  // namespace plan
