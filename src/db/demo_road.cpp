// What the demo company needs beyond its base data for a plan to travel the whole road: an
// approver of the plan's approval flow (defined, not released, in every account), and the
// linked-query button of the material requisition window as the options dialog registers it.
#include <string>

#include "db/setup_rows.h"
#include "suite/services/data_rights.h"

namespace db::setup_detail {

void InsertDemoRoad(suite::Connection& conn) {
    // 王强 of 设备部 approves plans as the user "wang".
    suite::SetUserRestricted(conn, "wang", "王强", false);
    conn.Execute("INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('wang', '003')");
    conn.Execute("INSERT INTO q9workflow.WF_FlowApprover (PDID, cpsn_num) VALUES ('PD7201', '003')");
    // Option 7245 "0": requisitions follow the plans and carry the way back to them.
    conn.Execute("INSERT INTO " + conn.Parts().MetaSchema() +
                 ".AA_CustomerButton (cButtonID, cButtonKey, cButtonType, cProjectNO, cVoucherKey, cKeyBefore, iOrder,"
                 " cGroup, cCustomerObjectName, cCaption, cLocaleID, cImage, cToolTip, cHotKey, bInneralCommand,"
                 " cVariant, cVisibleAsKey, cEnableAsKey)"
                 " VALUES ('demo-tlbsqd', 'tlbsqd', 'default', 'Q9CustDef', '0413', 'tlbFile', 0, 'IEDIT',"
                 " 'Q9Plenmor.ClsYL', 'Tavrel单', 'zh-cn', 'details', '联查Tavrel单', 'Ctrl+J', 1, 'sqd', '', 'Add')");
}

}  // namespace db::setup_detail
