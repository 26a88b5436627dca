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

void ItemFigures::WriteFolded(const std::string& user, const std::string& currentInsert, db::OpenSupply& supply) {
    // Each sum per code is made once into a table of its own, keyed by the code's lower case
    // (plain text, hashed and compared as it is) and read by the statements below.
    conn_.ExecuteScript(
        "drop table if exists temp.qv_balance_stock; drop table if exists temp.qv_balance_demand;"
        " drop table if exists temp.qv_balance_open_supply;"
        " create temp table qv_balance_stock as " + stock_ + ";"
        " create temp table qv_balance_demand as " + db::OpenDemandPerItem(true) + ";"
        " create temp table qv_balance_open_supply as " + supply.Prepare({}));
    conn_.Execute(currentInsert + " select ?, i.cinvcode, s.onhand, s.available from temp.qv_balance_stock s"
                                  " inner join temp.qv_balance_items k on k.fold = s.fold"
                                  " inner join inventory i on i.cinvcode = k.cinvcode",
                  {user});
    conn_.Execute("delete from qv_Tempout where cuser = ?", {user});
    conn_.Execute("insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)"
                  " select ?, d.cinvcode, d.ipfquantity, d.ickquantity from temp.qv_balance_demand d"
                  " where d.fold in (select fold from temp.qv_balance_items)",
                  {user});
    // On hand as the item's row of qv_current gives it: only an item of the inventory has one.
    conn_.Execute(std::string(kFigureColumns) +
                  " select k.cinvcode, case when p.cinvcode is not null then st.onhand end, p.isafenum,"
                  " p.fsupplymulti, p.fminsupply, cu.ichangrate, d.idusecurrent, tout.ipfquantity - tout.ickquantity,"
                  " tin.iwrkquantity from temp.qv_balance_items k"
                  " left join (" + occupied_ + ") d on d.fold = k.fold"
                  " left join inventory p on p.cinvcode = k.cinvcode"
                  " left join computationunit cu on cu.ccomunitcode = p.cstcomunitcode"
                  " left join temp.qv_balance_stock st on st.fold = k.fold"
                  " left join temp.qv_balance_demand tout on tout.fold = k.fold"
                  " left join temp.qv_balance_open_supply tin on tin.fold = k.fold");
    // Not analysed: the figures are joined once, by their item, one row each, and the server
    // plans that join as well from the table's size alone.
}

void ItemFigures::Write(const std::string& user, const std::string& itemsQuery, db::OpenSupply& supply) {
    conn_.ExecuteScript(
        "create temp table if not exists qv_balance_figures (cinvcode varchar collate nocase" + ItemCodeKey(conn_) + ","
        " xci numeric, isafenum numeric, fsupplymulti numeric, fminsupply numeric, ichangrate numeric,"
        " idusecurrent numeric, iwckquantity numeric, iwrkquantity numeric);" +
        EmptyTempTable(conn_, "qv_balance_figures"));
    conn_.Execute("delete from qv_current where cuser = ?", {user});
    const std::string currentInsert = "insert into qv_current (cuser, aa, \"现存数量\", \"可用量\")";
    if (conn_.Can().foldsCodesPerValue) return WriteFolded(user, currentInsert, supply);
    if (!stockRows_.Aside()) {
        conn_.Execute(currentInsert + " select ?, s.* from (" + stock_ + ") s", {user});
        db::qv_plenmorSumW(conn_, user, itemsQuery);
        conn_.Execute(
            std::string(kFigureColumns) +
                " select k.cinvcode, l2.\"现存数量\", p.isafenum, p.fsupplymulti, p.fminsupply, cu.ichangrate,"
                " d.idusecurrent, tout.iwckquantity, tin.iwrkquantity from (" + itemsQuery + ") k"
                " left join (" + occupied_ + ") d on d.cinvcode = k.cinvcode"
                " left join inventory p on p.cinvcode = k.cinvcode"
                " left join computationunit cu on cu.ccomunitcode = p.cstcomunitcode"
                " left join qv_current l2 on l2.aa = k.cinvcode and l2.cuser = ?"
                " left join (select cinvcode, sum(coalesce(ipfquantity, 0) - coalesce(ickquantity, 0)) iwckquantity"
                "   from qv_Tempout where cuser = ? group by cinvcode) tout on tout.cinvcode = k.cinvcode"
                " left join (" + supply.Prepare(itemsQuery) + ") tin on tin.cinvcode = k.cinvcode",
            {user, user});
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
