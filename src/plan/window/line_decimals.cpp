/*
 * Builds a map from line key to decimal places, reading each account option once for the keys that
 * share it. The map is a snapshot: an option changed later shows only when it is built again.
 */
#include "plan/window/line_decimals.h"

#include "db/option_registry.h"
#include "entry/options.h"

namespace plan {

std::map<std::string, int> PlanLineDecimals(entry::Session& session) {
    std::map<std::string, int> decimals;
    const int quantities = entry::GetQtyDecimals(session);
    for (const char* key : {"iquantity", "pfiquantity", "icurreq", "iusecurrent", "foutquantity", "fkoutquantity"})
        decimals[key] = quantities;
    const int pieces = entry::GetAaOption(session, db::option::kPieceDecimals);
    for (const char* key : {"inum", "foutnum", "fkoutnum"}) decimals[key] = pieces;
    decimals["iinvexchrate"] = entry::GetAaOption(session, db::option::kRateDecimals);
    const int prices = entry::GetAaOption(session, db::option::kPriceDecimals);
    for (const char* key : {"tcost", "pcost"}) decimals[key] = prices;
    // Amounts take a fixed 2 places, with no option behind them.
    for (const char* key : {"tprice", "pprice"}) decimals[key] = 2;
    return decimals;
}

}  // namespace plan
