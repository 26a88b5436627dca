/*
 * Reads one department row and tests it in a fixed order, so only the first reason that applies is
 * told.
 */
#include "entry/department_refusal.h"

namespace entry {

std::string DepartmentRefusal(suite::Connection& conn, const std::string& text, const std::string& day,
                              DepartmentDemands demands) {
    if (text.empty()) return {};
    // An end date equal to day already counts as ended, and a null one is read as 2099-12-31. If
    // several departments match, the lowest code is taken.
    suite::Recordset rs = conn.Query(
        "select case when bdepend = 1 then 1 else 0 end as isend,"
        " case when coalesce(ddependdate, '2099-12-31') > ? then 0 else 1 end as ended,"
        " case when cdepcode in (select cdepcode from qv_depsign) then 1 else 0 end as expense"
        " from department where cdepcode = ? or cdepname = ? order by cdepcode limit 1",
        {day, text, text});
    const std::string named = "部门[" + text + "]";
    if (rs.Eof()) return named + "不存在!";
    if (demands.endOnly && rs.Text("isend") != "1") return named + "不是末级部门!";
    if (rs.Text("ended") == "1") return named + "已撤销!";
    if (demands.expenseOnly && rs.Text("expense") != "1") return named + "不是费用部门!";
    // Also the answer for a department that passes each check, so call this only after a refusal.
    return "没有" + named + "的使用权限!";
}

}  // namespace entry
