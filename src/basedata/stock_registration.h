// The module's two registrations in the stock module, renewed by every save of the options for
// the downstream document that option 7245 names ("0" material requisitions, card "0413"; any
// other text material outbound documents, card "0412"): the plug-in menu entry in the stock
// module's voucher-menu file, and the linked-query button "tlbsqd" in the account's custom
// button table.
#pragma once

#include <string>

#include "entry/session.h"

namespace basedata {

// Replaces every "tlbsqd" row of the metadata database's AA_CustomerButton with the one of the
// downstream document, on the shared connection inside the caller's transaction. Errors reach
// the caller.
void RegisterPlanLinkButton(entry::Session& session, const std::string& option7245);

// Keeps the plug-in menu entry of the downstream document in the voucher-menu file; reports
// nothing.
void UpdateBillButtonMenu(const entry::Session& session, const std::string& option7245);

}  // namespace basedata
