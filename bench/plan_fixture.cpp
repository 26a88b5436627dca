/*
 * Stores a plan of a given length once through SQL and shows it in the voucher control, either as
 * stored or as a copy stripped of its keys.
 */
#include "bench/plan_fixture.h"

#include <pugixml.hpp>

namespace bench {

long long LongPlan(suite::Connection& conn, int lines) {
    const long long id = 900000 + lines;
    // Header and lines are committed in one transaction below, so a header found here means its
    // lines are stored too.
    if (conn.Scalar("select count(*) from qv_MaterialAppVouch where id = ?", {id})->Int() > 0) return id;
    conn.BeginTrans();
    conn.Execute("insert into qv_MaterialAppVouch (id, ccode, ddate, cdepcode, crdcode, cmaker, bappend)"
                 " values (?, ?, '2026-06-10', '0101', '02', 'demo', 0)",
                 {id, "L" + std::to_string(id)});
    // Line keys start at 20000000 + lines * 10000: 20 lines take 20200000 to 20200019, and plans
    // of up to 10000 lines cannot overlap. The recursion yields 0 before its test, so lines = 0
    // still stores one line.
    conn.Execute(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ? - 1)"
        " insert into qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, pcost, pprice, dduedate)"
        " select 20000000 + ? * 10000 + i, ?, printf('G%06d', 1 + i * 13 % 20000), 1 + i % 9, 1 + i % 9, 2,"
        " 2 * (1 + i % 9), '2026-07-01' from n",
        {static_cast<long long>(lines), static_cast<long long>(lines), id});
    conn.CommitTrans();
    return id;
}

void ShowPlan(plan::PlanVoucher& voucher, long long id) {
    voucher.SetVoucherData(entry::VoucherOpening::OfId(std::to_string(id)));
}

void ShowAsNewPlan(plan::PlanVoucher& voucher, long long id) {
    ShowPlan(voucher, id);
    suite::VoucherControl& c = voucher.ctlVoucher1;
    pugi::xml_document head, body;
    // Takes the content ShowPlan has just put in the control, so that call comes first.
    c.GetVoucherDom(head, body);
    c.LoadVoucher(3, head, body);
    c.SetHeaderText("id", "");
    c.SetHeaderText("ccode", "");
    for (int line = 1; line <= c.BodyRowCount(); ++line) {
        c.SetBodyText(line, "autoid", "");
        c.SetBodyText(line, "id", "");
    }
}

}  // namespace bench
