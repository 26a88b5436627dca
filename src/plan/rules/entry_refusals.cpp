/*
 * Works out why an entry failed by querying again without the in-use conditions, so a stopped
 * record is told from a missing one; cost cells need no query.
 */
#include "plan/rules/entry_refusals.h"

#include "suite/db/typed_item.h"

namespace plan {

std::string RequirementTypeRefusal(suite::Connection& conn, const std::string& text) {
    if (text.empty()) return {};
    // Code and name may match different rows; sorting puts one in use (0) before a stopped one
    // (say 1).
    suite::Recordset rs =
        conn.Query("select buse from qv_xq where cneedid=? or cneedname=? order by buse limit 1", {text, text});
    const std::string named = "需求类型[" + text + "]";
    if (rs.Eof()) return named + "不存在!";
    if (rs.Field(0).Text() != "0") return named + "已停用!";
    return {};
}

std::string ItemRefusal(suite::Connection& conn, const std::string& text, const std::string& date) {
    const suite::NamedItem item = suite::ItemNamedBy(conn, text);
    if (!item.refusal.empty()) return item.refusal;
    suite::Recordset rs = conn.Query(
        "select case when dedate is null or dedate>? then 0 else 1 end as ended, bpurchase"
        " from inventory where cinvcode=?",
        {date, item.code});
    const std::string named = "存货[" + text + "]";
    if (item.code.empty() || rs.Eof()) return named + "不存在!";
    if (rs.Text("ended") == "1") return named + "已停用!";
    // Left by elimination: the item exists and has not ended, so callers must already know the
    // purchasable look-up failed.
    return named + "不是采购存货!";
}

std::string CostCellRefusal(const std::string& key) {
    if (key == "tcost") return "参考单价取自存货档案的参考成本, 不在计划中输入; 参考金额 = 数量 × 参考单价";
    return "计划单价取自存货档案的计划价, 不在计划中输入; 计划金额 = 数量 × 计划单价";
}

}  // namespace plan
