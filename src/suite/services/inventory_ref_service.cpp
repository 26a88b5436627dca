/*
 * Opens a connection from the login for one reference choice, passes on the caller's id, filter
 * and settings, and turns an Error into false plus a message.
 */
#include "suite/services/inventory_ref_service.h"

#include "suite/base/check.h"
#include "suite/services/reference_catalog.h"

namespace suite {

bool LocalInventoryRefService::ShowRef(std::shared_ptr<Login>& login, std::shared_ptr<Recordset>&,
                                       std::shared_ptr<Recordset>& chosenRows, std::string& message) {
    try {
        Require(login != nullptr, "存货参照没有登录对象");
        std::unique_ptr<Connection> conn = OpenConnection(login->HxDbName());
        ReferenceRequest request;
        request.refId = RefID;
        request.filter = FilterSQL;
        request.settings = MetaXML;
        request.userId = login->cUserId();
        std::shared_ptr<Recordset> chosen = OpenStandardReference(*conn, ui_, request, log_);
        // A null result becomes an empty row set, so after true the caller can use chosenRows
        // without a null check.
        chosenRows = chosen ? chosen : std::make_shared<Recordset>();
        return true;
    } catch (const Error& e) {
        message = e.Description();
        return false;
    }
}

}  // namespace suite
