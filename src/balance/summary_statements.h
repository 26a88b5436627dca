// The statements of the requirement summary that both engines' paths build alike: the plan lines
// the balance selects, the condition they meet, the stock and the occupied quantity per item, and
// the insert of the balance rows. Each returns its text; none changes what it is given.
#pragma once

#include <string>

#include "balance/item_figures.h"
#include "entry/option_snapshot.h"
#include "suite/db/database.h"

namespace balance {

// The items of the run's balance rows: the work of the run reads only what concerns them.
inline constexpr const char* kBalanceItems = "select cinvcode from temp.qv_balance_items";

// The warehouse condition of the balance filter as it joins " ... where bmrp=1 " : empty, or led
// by "and".
std::string WarehouseAnd(const std::string& whWhere);

// The plan lines' condition in place of the warehouse pick's `whWhere` where the balance goes by
// the warehouses mapped to departments (7247): the departments those warehouses serve.
std::string DepartmentsOfWarehouses(const std::string& whWhere);

// The condition over the plan line view that the run's lines meet: the balance filter's `where`
// ("1=1" when empty), each occurrence of the warehouse pick `whWhere` in it replaced by
// DepartmentsOfWarehouses (none where `whWhere` is empty), and with the permitted `departments`
// (7241; none where empty). The filter's text and the pick stay as they were, so that every run
// starts from them.
std::string LinesCondition(const std::string& where, const std::string& whWhere, const std::string& departments);

// The approved, open, verified and not yet balanced plan lines meeting `lines` (LinesCondition),
// each with every column of the plan line view; the business date is bound.
std::string SelectedLines(const std::string& lines);

// The on-hand and available quantity per item (its code, both sums) in the MRP warehouses that
// the warehouse condition `whWhere` admits; with `runItems` of the run's items only. With `folded`
// the sums of every code as db::SumsPerCode groups them first on their plain text, with their
// `fold`: the caller joins the items.
std::string StockPerItem(const std::string& whWhere, bool runItems, bool folded);
// What a file account's readers aside read to sum the stock of every item and the occupied
// quantities in one pass (the occupied only where they are not by warehouse), on the account of `conn`.
ItemFigures::PlainReads PlainFigureReads(suite::Connection& conn, const std::string& whWhere, bool occupiedByWarehouse);

// How the occupied quantities are read.
struct OccupiedReading {
    bool byWarehouse = false;  // only what the lines hold in the warehouses `whWhere` admits (7247)
    std::string whWhere;       // the warehouse pick's condition; every warehouse where empty
    bool runItems = false;     // of the run's items only
    bool exactSums = false;    // the sums are exact in any order (the server's decimals)
    bool folded = false;       // each item given by its code's lower case (`fold`)
};
// The on-hand quantity already held per item (its code or fold, idusecurrent) by balanced, open
// plan lines, each line counted up to what it still lacks and never below 0 (db::CountedOccupation).
std::string OccupiedQuantities(const OccupiedReading& reading);

// The insert of the user's balance rows from the plan lines k and the figures f of their items,
// up to its FROM: the item's and the plan's names and the row's mark as `names` give them, the
// available supply as `options` make it (7201, 7233), the on hand not yet occupied never below 0;
// the user is bound.
struct RowNames {
    std::string item, model, unit, department, type, person, balanced;
};
std::string MatterRows(const entry::OptionSnapshot& options, const RowNames& names);

// The values an insert of the balance rows binds: those of the figures' WITH list, the user, then
// those of the figures' join.
suite::Params MatterRowValues(const ItemFigures::Join& joined, const std::string& user);

}  // namespace balance
