// Database procedures of the requirement balance: the user's open supply and demand that the
// summary reads, and the spread of a plan line's occupied on-hand quantity over warehouses.
// Each runs on the caller's connection, inside whatever transaction the caller holds there.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/base/decimal.h"

namespace db {

// Replaces the user's rows of qv_Tempin: one row per item and purchase requisition over the
// lines of requisitions not closed (header cCloser, line cbCloser), with the requisitioned
// (fQuantity) and received (iReceivedQTY) sums. `itemsQuery`, when given, is a select of item
// codes (our own statement text) that limits the rows to those items.
void qv_plenmorSum(suite::Connection& conn, const std::string& userId, const std::string& itemsQuery = {});

// Exact sums per item code: "select <code> cinvcode, sum(<expr>) <name>... <fromWhere> group by
// <code>". With `plainFirst` the rows are grouped on the code's plain text first and those sums
// summed again per code as its column compares it: the same sums where a case-folding code type
// folds every value it groups (suite::DialectCapabilities::foldsCodesPerValue), with the code's
// lower case beside it (`fold`, plain text); `itemsQuery` then limits the codes after the first
// grouping, else it belongs in `fromWhere`.
struct SumColumn {
    std::string expression, name;
};
std::string SumsPerCode(const std::string& code, const std::vector<SumColumn>& sums, const std::string& fromWhere,
                        bool plainFirst, const std::string& itemsQuery = {});

// A select of the requisitioned but not received quantity per item (cinvcode, iwrkquantity) over
// the lines qv_plenmorSum sums: its rows summed per item, without writing them; `plainFirst` as
// SumsPerCode.
std::string OpenSupplyPerItem(const std::string& itemsQuery = {}, bool plainFirst = false);
// The same, every item's folded as SumsPerCode's `plainFirst`, of the lines whose place on the
// server lies in [?, ?) (two tid values): a range of a ServerRowsAside read in ranges of the lines.
std::string OpenSupplyPerItemInRange();
// The table those ranges split.
inline constexpr const char* kOpenSupplyLinesTable = "pu_appvouchs";
// The same lines one by one, in the order they are stored: the item and the quantity not received.
std::string OpenSupplyLines();
// The same in two reads of the file engine: the open requisitions' IDs in order, and every line
// not closed (its requisition's ID, item and quantity not received).
std::string OpenRequisitionIds();
// The file account's index of the lines not closed (nothing on a server): the lines' reads below go
// through it, by requisition ID in the join's order.
void CreateOpenLinesIndex(suite::Connection& conn);
// The reads of the lines not closed on a file account: through that index where the account has
// it, else as stored, ranged by their row ids.
struct OpenLineReads {
    std::string all;     // every line not closed: its requisition's ID, item, quantity not received
    std::string range;   // the same whose key (requisition ID, or row id) lies in [?, ?)
    std::string bounds;  // the lowest and the highest key, then row id (none for no lines)
};
OpenLineReads OpenLineReadsOf(suite::Connection& conn);

// Replaces the user's rows of qv_Tempout: one row per item over the balanced plan lines (a
// requisition code or the no-purchase mark) that are open as line and as plan, with the approved
// (pfiquantity) and issued (foutquantity) sums; `itemsQuery` as above.
void qv_plenmorSumW(suite::Connection& conn, const std::string& userId, const std::string& itemsQuery = {});
// A select of the sums qv_plenmorSumW writes, of every item (cinvcode, ipfquantity, ickquantity).
std::string OpenDemandPerItem(bool plainFirst = false);

// Records the on-hand quantity the plan line occupies per warehouse in
// qv_materialappvouchs_detail, replacing the line's earlier rows. The warehouses (codes joined by
// commas) are filled in list order, each up to the item's stock there less what other open,
// balanced plan lines already occupy there; the last one takes whatever remains. A quantity not
// above 0 or an empty list leaves the line without rows.
void P_WD_XJ_WHdetail(suite::Connection& conn, const std::string& invCode, long long planLineId,
                      const suite::Decimal& quantity, const std::string& warehouseCodes);

}  // namespace db
