#include "db/requisition_code_upgrade.h"

#include "suite/db/requisition_codes.h"

namespace db {

std::vector<std::string> RenumberSharedRequisitionCodes(suite::Connection& conn) {
    // The window coded its requisitions apart from the counter: the counter goes past them first,
    // so that no save after the upgrade steps over them one by one.
    suite::SetRequisitionCounterPastStoredCodes(conn);
    struct Later {
        long long id;
        std::string code;
    };
    std::vector<Later> later;
    // Every requisition but the first of its code, code by code; the first keeps it.
    suite::Recordset rows = conn.Query(
        "select a.ID, a.cCode from pu_appvouch a where exists"
        " (select 1 from pu_appvouch b where b.cCode = a.cCode and b.ID < a.ID) order by a.cCode, a.ID");
    for (const auto& row : rows.Rows()) later.push_back({row[0].Int(), row[1].Text()});

    std::vector<std::string> said;
    for (const Later& l : later) {
        const std::string code = suite::TakeRequisitionCode(conn);
        const std::string lines = "(select AutoID from pu_appvouchs where ID = ?)";
        conn.Execute("update pu_appvouch set cCode = ? where ID = ?", {code, l.id});
        conn.Execute("update qv_MaterialAppVouchs set cpcode = ? where cpautoid in " + lines, {code, l.id});
        conn.Execute("update CM_Contract_Item_B set cappcode = ? where iappids in " + lines, {code, l.id});
        conn.Execute("update qv_makepuVouch set cpcode = ? where cpautoid in " + lines, {code, l.id});
        said.push_back("请购单号 " + l.code + " 有两张以上请购单同用: 后建的一张 (ID " + std::to_string(l.id) +
                       ") 已改为 " + code + ", 计划行、合同行随之改号");
    }
    return said;
}

}  // namespace db
