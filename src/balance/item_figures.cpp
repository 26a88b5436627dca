#include "balance/item_figures.h"

#include <algorithm>
#include <vector>

#include "db/procedures_balance.h"

namespace balance {
namespace {

constexpr const char* kFigureColumns =
    "insert into temp.qv_balance_figures (cinvcode, xci, isafenum, fsupplymulti, fminsupply, ichangrate,"
    " idusecurrent, iwckquantity, iwrkquantity)";

// The item's own figures and its stock unit's rate.
constexpr const char* kInventoryFigures =
    "select p.cinvcode, p.isafenum, p.fsupplymulti, p.fminsupply, cu.ichangrate from inventory p"
    " left join computationunit cu on cu.ccomunitcode = p.cstcomunitcode";

}  // namespace

std::string ItemCodeKey(const suite::Connection& conn) {
    return conn.Can().foldsCodesPerValue ? "" : " primary key";
}

std::string EmptyTempTable(const suite::Connection& conn, const std::string& name) {
    return (conn.GetDialect() == suite::Dialect::Server ? "truncate temp." : "delete from temp.") + name + ";";
}

ItemFigures::ItemFigures(suite::Connection& conn, bool callerTransaction, const std::string& stock,
                         const std::string& occupied)
    : conn_(conn),
      stock_(stock),
      occupied_(occupied),
      stockRows_(conn, callerTransaction, stock),
      occupiedRows_(conn, callerTransaction, occupied),
      demandRows_(conn, callerTransaction, db::OpenDemandPerItem()),
      inventoryRows_(conn, callerTransaction, kInventoryFigures) {}

void ItemFigures::WriteFoldedStockAndDemand(const std::string& user, const std::string& currentInsert) {
    // The item is found by its fold too: the server takes the sums for a few rows and would look
    // up every item through the index of its case-folding code, folding at every comparison. The
    // codes are unique without regard to case, so the fold finds the same item.
    conn_.Execute(currentInsert + " select ?, i.cinvcode, s.onhand, s.available from (" + stock_ + ") s"
                                  " inner join temp.qv_balance_items k on k.fold = s.fold"
                                  " inner join inventory i on lower(cast(i.cinvcode as text)) = k.fold",
                  {user});
    conn_.Execute("delete from qv_Tempout where cuser = ?", {user});
    conn_.Execute("insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)"
                  " select ?, d.cinvcode, d.ipfquantity, d.ickquantity from (" + db::OpenDemandPerItem(true) + ") d"
                  " where d.fold in (select fold from temp.qv_balance_items)",
                  {user});
}

void ItemFigures::Write(const std::string& user, const std::string& itemsQuery, db::OpenSupply& supply) {
    conn_.ExecuteScript(
        "create temp table if not exists qv_balance_figures (cinvcode varchar collate nocase" + ItemCodeKey(conn_) + ","
        " xci numeric, isafenum numeric, fsupplymulti numeric, fminsupply numeric, ichangrate numeric,"
        " idusecurrent numeric, iwckquantity numeric, iwrkquantity numeric);" +
        EmptyTempTable(conn_, "qv_balance_figures"));
    conn_.Execute("delete from qv_current where cuser = ?", {user});
    const std::string currentInsert = "insert into qv_current (cuser, aa, \"现存数量\", \"可用量\")";
    if (!stockRows_.Aside()) {
        // Where codes fold per value the items' own sums are joined by the plain lower case of
        // their codes, and the open supply is summed for every item.
        const bool folded = conn_.Can().foldsCodesPerValue;
        if (folded) {
            WriteFoldedStockAndDemand(user, currentInsert);
        } else {
            conn_.Execute(currentInsert + " select ?, s.* from (" + stock_ + ") s", {user});
            db::qv_plenmorSumW(conn_, user, itemsQuery);
        }
        const std::string key = folded ? "fold" : "cinvcode";
        conn_.Execute(
            std::string(kFigureColumns) +
                " select k.cinvcode, l2.\"现存数量\", p.isafenum, p.fsupplymulti, p.fminsupply, cu.ichangrate,"
                " d.idusecurrent, tout.iwckquantity, tin.iwrkquantity from " +
                (folded ? std::string("temp.qv_balance_items") : "(" + itemsQuery + ")") + " k"
                " left join (" + occupied_ + ") d on d." + key + " = k." + key +
                " left join inventory p on p.cinvcode = k.cinvcode"
                " left join computationunit cu on cu.ccomunitcode = p.cstcomunitcode"
                " left join qv_current l2 on l2.aa = k.cinvcode and l2.cuser = ?"
                " left join (select cinvcode, sum(coalesce(ipfquantity, 0) - coalesce(ickquantity, 0)) iwckquantity"
                "   from qv_Tempout where cuser = ? group by cinvcode) tout on tout.cinvcode = k.cinvcode"
                " left join (" + supply.Prepare(folded ? std::string() : itemsQuery) + ") tin on tin." + key +
                " = k." + key,
            {user, user});
        // Not analysed: the figures are joined once, by their item, one row each, and the server
        // plans that join as well from the table's size alone.
        return;
    }
    conn_.Execute("delete from qv_Tempout where cuser = ?", {user});
    const db::ItemSet items = db::FoldedItems(conn_, itemsQuery);
    stockRows_.Write(currentInsert, {user}, items);
    demandRows_.Write("insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)", {user}, items);
    // The open demand is what its one row of the user gives: approved less issued.
    db::RowsInserter figures(conn_, kFigureColumns, "(?, ?, ?, ?, ?, ?, ?, ? - ?, ?)");
    const db::OpenSupply::Sums sums = supply.Take();
    const suite::Param none = suite::Null{};
    const auto at = [&](const db::ItemRowsAside::Row* row, size_t column) {
        return row ? db::ItemRowsAside::Bound((*row)[column]) : none;
    };
    // In the order of the table's key: written at random the key's pages split over and over.
    std::vector<std::string> ordered(items.begin(), items.end());
    std::sort(ordered.begin(), ordered.end());
    for (const std::string& item : ordered) {
        const auto* stock = stockRows_.Find(item);
        const auto* inventory = inventoryRows_.Find(item);
        const auto* occupied = occupiedRows_.Find(item);
        const auto* demand = demandRows_.Find(item);
        const auto open = sums.find(item);
        figures.Add({item, at(stock, 1), at(inventory, 1), at(inventory, 2), at(inventory, 3), at(inventory, 4),
                     at(occupied, 1), at(demand, 1), at(demand, 2), open == sums.end() ? none : open->second.Bound()});
    }
    figures.Flush();
}

}  // namespace balance
