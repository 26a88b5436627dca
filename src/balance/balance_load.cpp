/*
 * Takes one load of the balance list from the options to finished rows. A single option snapshot
 * feeds both the purchase type and the summary; the summary must run before ShowList, which reads
 * the user's rows it wrote. Number formats follow, and the balance is worked out last, on the
 * filled list.
 */
#include "balance/balance_load.h"

#include <algorithm>

#include "balance/balance_rows.h"
#include "entry/column_layouts.h"
#include "entry/options.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace balance {

std::string GetColumnSetting(entry::ModuleState& m, const std::string& key, bool showDialog) {
    m.session.Require({entry::SessionMember::Services});
    std::unique_ptr<suite::ColumnSets> service = m.session.services->NewColumnSets();
    int16_t confirmed = 0;
    // The dialog flag goes over as -1 for true and 0 for false; what comes back in confirmed is
    // dropped.
    return entry::GetListFormat(m.session, *service, key, showDialog ? int16_t{-1} : int16_t{0}, confirmed);
}

std::string DecimalsFormat(int decimals) {
    // The length counts the "0." too: 2 decimals keep 4 characters, "0.00", while 9 is clamped to
    // 6 and keeps all 8.
    return std::string("0.000000").substr(0, static_cast<size_t>(std::clamp(decimals, 0, 6) + 2));
}

void LoadBalanceList(entry::ModuleState& m, BalanceSummary& summary, const std::string& where,
                     suite::ListControl& list) {
    const entry::OptionSnapshot options = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m.session));
    // The purchase type picker offers the option's type first.
    m.purchase.typeCode = options.purchaseType;
    summary.Summarise(options, where);
    list.ListInitMode = 1;
    list.ListDataMode = 0;
    summary.ShowList(list);
    list.SetColumnLayout(GetColumnSetting(m, kBalanceLayoutKey, false));
    const std::string quantities = DecimalsFormat(entry::GetQtyDecimals(m.session));
    for (const char* key : {"iquantity", "pfiquantity", "xciquantity", "isafenum", "cuiquantity", "puiquantity",
                            "tziquantity", "fpiquantity", "fsupplymulti", "fminsupply", "iwrkquantity",
                            "iwckquantity", "iusecurrent"})
        list.SetColumnFormat(key, quantities);
    const std::string prices = DecimalsFormat(entry::GetPriceDecimals(m.session));
    for (const char* key : {"tcost", "pcost"}) list.SetColumnFormat(key, prices);
    for (const char* key : {"pprice", "tprice"}) list.SetColumnFormat(key, "0.00");
    list.RefreshList();
    list.ListTitle = kBalanceTitle;
    // BalanceRows takes its decimals from the column formats, so it has to come after they are
    // set.
    BalanceRows(list);
}

}  // namespace balance
