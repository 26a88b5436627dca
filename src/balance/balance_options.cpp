/*
 * Copies one option snapshot into the module's fields, with the flags turned into text by
 * FlagText. Since all values come from the same read they belong together; a purchase type already
 * held in purchase.typeCode is overwritten.
 */
#include "balance/balance_options.h"

#include "entry/option_snapshot.h"
#include "entry/options.h"

namespace balance {

void LoadBalanceOptions(entry::ModuleState& m) {
    const entry::OptionSnapshot o = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m));
    m.gOptOpenSupply = entry::FlagText(o.openSupply);
    m.gOptSafeStock = entry::FlagText(o.safeStock);
    m.gOptTotalByInv = entry::FlagText(o.totalByItem);
    m.gOptExeDep = entry::FlagText(o.askExecutingDepartment);
    m.gOptPurType = entry::FlagText(o.askPurchaseType);
    m.gOptBusType = entry::FlagText(o.askBusinessType);
    m.purchase.typeCode = o.purchaseType;
    m.gPurAppLines = o.linesPerRequisition;
    m.gSumDepCode = o.summaryDepartment;
}

}  // namespace balance
