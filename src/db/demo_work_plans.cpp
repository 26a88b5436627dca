// Two verified work plans of the equipment department, with the spare parts they need: the
// plan window takes new plans from them (生单 ▾ 作业计划, offered once the equipment module's
// work-plan link, option "EQ" 603, is set).
#include <string>

#include "db/option_registry.h"
#include "db/setup_rows.h"

namespace db::setup_detail {

void InsertDemoWorkPlans(suite::Connection& conn, int year) {
    const std::string y = std::to_string(year);
    conn.Execute("UPDATE accinformation SET cvalue='1' WHERE csysid=? AND cid=?",
                 {std::string(sys::kEquipment), std::string(option::kWorkPlanLink)});
    conn.Execute(
        "INSERT INTO EQ_QWorkPlan (cplancode, dplandate, cChecker, cworkdep, cobj_p, cshowinfo, intplanstate, cmaker,"
        " cDefine1) VALUES (?, ?, '王强', '02', '数控车床', '数控车床季度保养', 1, '王强', '一季度'),"
        " (?, ?, '王强', '02', '液压站', '液压站检修', 1, '王强', '二季度')",
        {"WP" + y + "001", y + "-03-01", "WP" + y + "002", y + "-06-01"});
    conn.Execute(
        "INSERT INTO EQ_QPlanInventory (AutoID, cBillCode, cInvCode, cInvName, cInvStd, cJldwName, fValue, fPrice,"
        " fMoney, cWhCode, cWhName) VALUES"
        " (1, ?, '0201004', '深沟球轴承', '6205', '套', 4, 18, 72, '02', '五金库'),"
        " (2, ?, '0102001', '液压油', 'L-HM46', '升', 36, 15, 540, '03', '辅料库'),"
        " (3, ?, '0201001', '六角螺栓', 'M12×50', '个', 50, 0.35, 17.5, '02', '五金库'),"
        " (4, ?, '0202001', '劳保手套', '帆布', '双', 24, 3.5, 84, '03', '辅料库')",
        {"WP" + y + "001", "WP" + y + "001", "WP" + y + "002", "WP" + y + "002"});
}

}  // namespace db::setup_detail
