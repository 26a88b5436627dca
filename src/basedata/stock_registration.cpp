/*
 * Renews what the stock module shows for the chosen downstream document: one function rewrites a
 * button row in the account's metadata database, the other passes the matching menu type on. They
 * share no state; both derive their choice from option 7245.
 */
#include "basedata/stock_registration.h"

#include "entry/menu_registration.h"
#include "entry/shared_lookups.h"
#include "entry/sql_builders.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace basedata {

void RegisterPlanLinkButton(entry::Session& session, const std::string& option7245) {
    session.Require({entry::SessionMember::Login});
    // A table name cannot be a bound parameter, so the name built from the account id goes through
    // CheckIdentifier before it is joined into the SQL.
    const std::string table = entry::CheckIdentifier("hxmeta_" + session.login->cAcc_Id()) + ".AA_CustomerButton";
    // Only the exact text "0" counts: it stores "0413" and "sqd", while "1" or an empty text
    // stores "0412" and "ckd".
    const bool requisition = option7245 == "0";
    std::string id = session.services ? entry::NewGuidText(session.services->Guids()) : entry::NewGuidText();
    suite::Connection& conn = entry::OpenSharedConnection(session);
    // Deleting first leaves a single row however often the options are saved.
    conn.Execute("delete from " + table + " where cButtonKey='tlbsqd'");
    conn.Execute("insert into " + table +
                     " (cButtonID, cButtonKey, cButtonType, cProjectNO, cFormKey, cVoucherKey, cKeyBefore, iOrder,"
                     " cGroup, cCustomerObjectName, cCaption, cLocaleID, cImage, cToolTip, cHotKey, bInneralCommand,"
                     " cVariant, cVisibleAsKey, cEnableAsKey)"
                     " values (?, 'tlbsqd', 'default', 'Q9CustDef', null, ?, 'tlbFile', 0, 'IEDIT',"
                     " 'Q9Plenmor.ClsYL', 'Tavrel单', 'zh-cn', 'details', '联查Tavrel单', 'Ctrl+J', 1, ?, '', 'Add')",
                 {id, std::string(requisition ? "0413" : "0412"), std::string(requisition ? "sqd" : "ckd")});
}

void UpdateBillButtonMenu(const entry::Session& session, const std::string& option7245) {
    entry::RegisterMakeVouchMenuFor(session, entry::MakeVouchMenuType(option7245));
}

}  // namespace basedata
