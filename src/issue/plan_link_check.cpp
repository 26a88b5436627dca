// A line that names a plan by its code names one of that plan's lines, of the line's own item, or
// the save would write back to no line, to a line of another plan, or to a line of another item.
// The line is told by its place among the lines shown, and the person what to type: the plan
// line's number within the plan, or the item that plan line holds.
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/callback_steps.h"
#include "suite/base/line_key.h"
#include "suite/db/document_line_numbers.h"
#include "suite/db/document_line_items.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

// Why the line's plan line is not one of its plan's lines of its item; empty when it is.
std::string LinkProblem(suite::Connection& conn, const std::string& planCode, const std::string& typedLine,
                        const std::string& item) {
    using suite::NumberedDocument;
    const std::optional<long long> key = suite::LineKey(typedLine);
    if (key && suite::IsLineOf(conn, NumberedDocument::Plan, *key, planCode)) {
        const std::string problem = suite::LineItemProblem(conn, NumberedDocument::Plan, *key, item);
        return problem.empty() ? problem : problem + ", 不能依据它保存!";
    }
    if (!suite::DocumentIdOf(conn, NumberedDocument::Plan, planCode)) return "Tavrel单[" + planCode + "]不存在!";
    const std::string numbers = " (" + suite::LineNumbersOf(conn, NumberedDocument::Plan, planCode) + ")!";
    if (typedLine.empty()) return "没有Tavrel单行: 请填写它在Tavrel单中的行号" + numbers;
    return "Tavrel单行不是Tavrel单[" + planCode + "]的行: 请重新填写它在Tavrel单中的行号" + numbers;
}

}  // namespace

std::string CheckPlanLinks(suite::Connection& conn, const pugi::xml_document& body) {
    int shown = 0;
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        if (entry::Upper(suite::AttributeText(row, "editprop")) == "D") continue;  // gone from the lines shown
        ++shown;
        const std::string planCode = entry::Trim(suite::AttributeText(row, "cdefine29"));
        if (planCode.empty()) continue;
        const std::string item = entry::Trim(suite::AttributeText(row, "cinvcode"));
        const std::string problem =
            LinkProblem(conn, planCode, entry::Trim(suite::AttributeText(row, "cdefine30")), item);
        if (problem.empty()) continue;
        return "第" + std::to_string(shown) + "行" + (item.empty() ? "" : " 存货[" + item + "]") + " " + problem;
    }
    return {};
}

}  // namespace issue
