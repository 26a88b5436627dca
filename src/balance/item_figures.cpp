#include "balance/item_figures.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "db/item_sums.h"
#include "db/key_ranges.h"
#include "db/procedures_balance.h"
#include "db/server_rows_aside.h"
#include "suite/db/engine_settings.h"
#include "suite/db/held_rows.h"

namespace balance {
namespace {

using Column = db::ServerRowsAside::Column;

// A select of figures as a statement reads it, and the values it binds there.
struct Source {
    std::string sql;
    suite::Params values;
};

Source SourceOf(db::ServerRowsAside* aside, const std::string& select) {
    if (!aside) return {"(" + select + ")", {}};
    return {aside->Source(), aside->Values()};
}

suite::Params Joined(suite::Params first, const suite::Params& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The insert of the figures, `more` columns after the nine each path writes.
std::string FiguresInsert(const std::string& more = "") {
    return "insert into temp.qv_balance_figures (cinvcode, xci, isafenum, fsupplymulti, fminsupply, ichangrate,"
           " idusecurrent, iwckquantity, iwrkquantity" + more + ")";
}

// The figures' joins after the occupied quantity: the item and its unit; then on hand (the user's
// rows of qv_current) and the open demand (of qv_Tempout), two values, the user twice.
constexpr const char* kStockUnitJoin = " left join computationunit cu on cu.ccomunitcode = p.cstcomunitcode";
const std::string kItemJoins = std::string(" left join inventory p on p.cinvcode = k.cinvcode") + kStockUnitJoin;
// The same by the item's fold, which the server hashes and compares as plain text; and the main
// unit, whose name stands in the balance rows.
const std::string kFoldedItemJoins = std::string(" left join inventory p on lower(cast(p.cinvcode as text)) = k.fold") +
                                     kStockUnitJoin +
                                     " left join computationunit mu on mu.ccomunitcode = p.ccomunitcode";
constexpr const char* kWorkRowJoins =
    " left join qv_current l2 on l2.aa = k.cinvcode and l2.cuser = ?"
    " left join (select cinvcode, sum(coalesce(ipfquantity, 0) - coalesce(ickquantity, 0)) iwckquantity"
    "   from qv_Tempout where cuser = ? group by cinvcode) tout on tout.cinvcode = k.cinvcode";

// The item's names that stand in its balance rows, as the plan line view names them (the item's
// name and model, its main unit's name): a server account's figures carry them.
constexpr const char* kItemNames = "cinvname, cinvstd, cinvm_unit";

// The user's on-hand rows.
constexpr const char* kCurrentInsert = "insert into qv_current (cuser, aa, \"现存数量\", \"可用量\")";

// The user's on-hand rows of the run's items from the stock sums `sums` (fold, onhand, available),
// the user bound first. The item is found by its fold too: the server takes the sums for a few rows
// and would look up every item through the index of its case-folding code, folding at every
// comparison. The codes are unique without regard to case, so the fold finds the same item.
std::string FoldedStockInsert(const std::string& sums) {
    return std::string(kCurrentInsert) + " select ?, i.cinvcode, s.onhand, s.available from " + sums + " s"
           " inner join temp.qv_balance_items k on k.fold = s.fold"
           " inner join inventory i on lower(cast(i.cinvcode as text)) = k.fold";
}

// A file account's figures: the item's own figures and names come with the balance rows, found by
// the item's row (`invrow`) once per item.
constexpr const char* kFileFiguresInsert =
    "insert into temp.qv_balance_figures (cinvcode, xci, idusecurrent, iwckquantity, iwrkquantity, invrow)";

// The item's row, by its code.
constexpr const char* kInventoryRows = "select p.cinvcode, p.rowid from inventory p";

// A bound value as the engine's arithmetic takes it: a whole number, or a double (a text by its
// number, the way the engine reads it; none where it is none).
std::optional<std::variant<long long, double>> Operand(const db::ItemRowsAside::Value& value) {
    if (const auto* n = std::get_if<long long>(&value)) return *n;
    if (const auto* s = std::get_if<std::string>(&value)) return std::strtod(s->c_str(), nullptr);
    const auto* d = std::get_if<double>(&value);
    if (!d) return std::nullopt;
    // Bound gives a whole double as its number.
    if (suite::KeptWhole(*d)) return static_cast<long long>(*d);
    return *d;
}

// `a - b` as the engine works it out of the two values bound (whole numbers exactly, into a
// double past the 64-bit range; none where either is), kept as a NUMERIC column keeps it.
void Difference(const db::ItemRowsAside::Value& a, const db::ItemRowsAside::Value& b, suite::HeldCell& cell) {
    const auto x = Operand(a), y = Operand(b);
    if (!x || !y) return cell.Null();
    const auto* i = std::get_if<long long>(&*x);
    const auto* j = std::get_if<long long>(&*y);
    long long whole = 0;
    if (i && j && !__builtin_sub_overflow(*i, *j, &whole)) return cell.Integer(whole);
    const auto real = [](const std::variant<long long, double>& v) {
        const auto* n = std::get_if<long long>(&v);
        return n ? static_cast<double>(*n) : std::get<double>(v);
    };
    cell.Number(real(*x) - real(*y));
}

}  // namespace

// The sums of every item on a server account, each on a session of its own: they take most of the
// summary's time, and need nothing of the run but its items, which they are joined to after.
struct ItemFigures::ServerSums {
    db::ServerRowsAside stock, demand, occupied, supply;
};

// Rows that one read aside hands over beside its own, once: that read may be made again on the
// station's connection where it failed aside.
struct RowsHandover {
    std::promise<std::optional<std::vector<db::ItemRowsAside::Row>>> rows;
    std::once_flag once;
    void Give(std::optional<std::vector<db::ItemRowsAside::Row>> given) {
        std::call_once(once, [&] { rows.set_value(std::move(given)); });
    }
    db::ItemRowsAside::Given Taken() { return rows.get_future(); }
};

// The rows of every item, in the order of their codes where the stock's read aside reads them. The
// station holds the account's write lock from before the reads aside begin until its rows are
// written, so an item's row is the same there.
const std::string kInventoryByCode = std::string(kInventoryRows) + " order by p.cinvcode";

ItemFigures::ItemFigures(suite::Connection& conn, const WorkTables& tables, bool callerTransaction,
                         const std::string& stock, const std::string& occupied, const PlainReads& plain)
    : conn_(conn),
      tables_(tables),
      stock_(stock),
      occupied_(occupied),
      inventoryGiven_(std::make_shared<RowsHandover>()),
      occupiedGiven_(std::make_shared<RowsHandover>()),
      stockRows_(conn, callerTransaction, stock,
                 plain.stockRows.empty() ? db::ItemRowsAside::Read()
                                         : [plain, given = inventoryGiven_](suite::Connection& c) {
                                               std::vector<db::ItemRowsAside::Row> items;
                                               auto sums = db::StockAsStored(c, kInventoryByCode, plain.stockRows,
                                                                             plain.warehouses, &items);
                                               given->Give(std::move(items));
                                               return sums;
                                           }),
      demandRows_(conn, callerTransaction, db::OpenDemandPerItem(),
                  plain.stockRows.empty() ? nullptr : db::ItemRowsAside::Read([given = occupiedGiven_](suite::Connection& c) {
                      db::BalancedLineSums sums = db::BalancedLinesAsStored(c);
                      given->Give(std::move(sums.occupied));
                      return std::move(sums.demand);
                  })),
      occupiedRows_(plain.occupiedByLine && !plain.stockRows.empty()
                        ? db::ItemRowsAside(demandRows_, occupied, occupiedGiven_->Taken())
                        : db::ItemRowsAside(conn, callerTransaction, occupied)),
      inventoryRows_(plain.stockRows.empty() ? db::ItemRowsAside(conn, callerTransaction, kInventoryRows)
                                             : db::ItemRowsAside(stockRows_, kInventoryRows, inventoryGiven_->Taken())) {
    // The open supply, the longest of the sums, is read in ranges of the lines side by side.
    if (!tables.FoldsCodes() ||
        !suite::CanReadAsideOnServer(conn, callerTransaction, 3 + static_cast<int>(db::kMostRanges)))
        return;
    const Column fold{"fold", "text"};
    serverSums_.reset(new ServerSums{
        {conn, stock, {fold, {"onhand", "numeric"}, {"available", "numeric"}}},
        {conn, db::OpenDemandPerItem(true),
         {{"cinvcode", "text"}, fold, {"ipfquantity", "numeric"}, {"ickquantity", "numeric"}}},
        {conn, occupied, {fold, {"idusecurrent", "numeric"}}},
        {conn, db::OpenSupplyPerItemInRange(), {fold, {"iwrkquantity", "numeric"}}, {db::kOpenSupplyLinesTable}}});
}

// A file account's figures of the run's items as the balance rows read them (suite::HeldRows):
// c0 the item's folded code, c1 on hand, c2 the occupied quantity, c3 the open demand (approved
// less issued), c4 the open supply, c5 the item's row; each number as the NUMERIC columns of a
// table of them kept what was bound (db::ItemRowsAside::Bound).
struct ItemFigures::HeldFigures : suite::HeldRows {
    struct Figure {
        const db::ItemRowsAside::Row *stock, *occupied, *demand, *inventory;
        db::OpenSupply::Sum open;
        bool hasOpen;
    };
    std::vector<std::string> codes;
    std::vector<Figure> figures;  // by codes' place
    std::optional<suite::HeldRowsScope> scope;  // let go before the rows

    std::size_t Count() const override { return figures.size(); }
    void Give(std::size_t row, int column, suite::HeldCell& cell) const override {
        const Figure& f = figures[row];
        const auto value = [&](const db::ItemRowsAside::Row* r, std::size_t at) {
            if (r && at < r->size()) return cell.Number((*r)[at]);
            cell.Null();
        };
        switch (column) {
            case 0: return cell.Text(codes[row]);
            case 1: return value(f.stock, 1);
            case 2: return value(f.occupied, 1);
            case 3:
                if (f.demand && f.demand->size() > 2) return Difference((*f.demand)[1], (*f.demand)[2], cell);
                return cell.Null();
            case 4:
                if (!f.hasOpen) return cell.Null();
                if (f.open.inexact) return cell.Number(f.open.approximate);
                return cell.Integer(f.open.whole);
            case 5: return value(f.inventory, 1);
            default: return cell.Null();
        }
    }
};

ItemFigures::~ItemFigures() = default;

void ItemFigures::WriteFoldedDemand(const std::string& user) {
    ServerSums* aside = serverSums_.get();
    tables_.DeleteUserRows(conn_, "qv_Tempout", user);
    const Source demand = SourceOf(aside ? &aside->demand : nullptr, db::OpenDemandPerItem(true));
    conn_.Execute("insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)"
                  " select ?, d.cinvcode, d.ipfquantity, d.ickquantity from " + demand.sql + " d"
                  " where d.fold in (select fold from temp.qv_balance_items)",
                  Joined({user}, demand.values));
}

void ItemFigures::WriteFoldedStock(const std::string& user) {
    const Source stock = SourceOf(nullptr, stock_);
    conn_.Execute(FoldedStockInsert(stock.sql), Joined({user}, stock.values));
}

void ItemFigures::WriteFoldedFigures(const std::string& user, db::OpenSupply& supply) {
    ServerSums* aside = serverSums_.get();
    const Source occupied = SourceOf(aside ? &aside->occupied : nullptr, occupied_);
    // The figures with `xci` on hand, `iwck` the open demand and `iwrk` the open supply, then `joins`.
    auto figures = [&](const std::string& xci, const std::string& iwck, const std::string& iwrk,
                       const std::string& joins) {
        return FiguresInsert(", fold, initem, " + std::string(kItemNames)) + " select k.cinvcode, " + xci +
               ", p.isafenum, p.fsupplymulti, p.fminsupply, cu.ichangrate, d.idusecurrent, " + iwck + ", " + iwrk +
               ", k.fold, case when p.cinvcode is not null then 1 end, p.cinvname, p.cinvstd, mu.ccomunitname"
               " from temp.qv_balance_items k left join " + occupied.sql + " d on d.fold = k.fold" + kFoldedItemJoins +
               joins;
    };
    if (!aside) {
        const Source open = SourceOf(nullptr, supply.Prepare({}));
        conn_.Execute(figures("l2.\"现存数量\"", "tout.iwckquantity", "tin.iwrkquantity",
                              std::string(kWorkRowJoins) + " left join " + open.sql + " tin on tin.fold = k.fold"),
                      Joined(Joined(occupied.values, {user, user}), open.values));
        return;
    }
    // The open demand read aside is joined again as it came, not read back from the user's rows
    // just written of it, which hold it as approved less issued. The same statement replaces the
    // user's rows of the demand, so that the values read aside are taken once. The stock and the
    // open supply come last, in the balance rows' join (FiguresJoin).
    const Source demand = SourceOf(&aside->demand, db::OpenDemandPerItem(true));
    conn_.Execute("with o as materialized " + demand.sql + ","
                  " gone as (delete from qv_Tempout where cuser = ?),"
                  " tout as (insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)"
                  "   select ?, d.cinvcode, d.ipfquantity, d.ickquantity from o d"
                  "   where d.fold in (select fold from temp.qv_balance_items)) " +
                      figures("null",
                              "case when o.fold is not null then coalesce(o.ipfquantity, 0) - coalesce(o.ickquantity, 0) end",
                              "null", " left join o on o.fold = k.fold"),
                  Joined(Joined(demand.values, {user, user}), occupied.values));
}

ItemFigures::Join ItemFigures::FiguresJoin(const std::string& user, db::OpenSupply& supply) {
    ServerSums* aside = serverSums_.get();
    if (!aside && !tables_.FoldsCodes()) {
        // Held, the figures are read where they are, in their order (HeldFigures' columns).
        if (held_ && !held_->scope) held_->scope.emplace(conn_, *held_);
        const auto column = [&](const char* at, const char* name) {
            return held_ ? "g." + std::string(at) + " " + name : "g." + std::string(name);
        };
        return {{}, {}, "(select " + column("c0", "cinvcode") + ", " + column("c1", "xci") +
                            ", p.isafenum, p.fsupplymulti, p.fminsupply, cu.ichangrate, " +
                            column("c2", "idusecurrent") + ", " + column("c3", "iwckquantity") + ", " +
                            column("c4", "iwrkquantity") + ", p.cinvname, p.cinvstd,"
                            " u1.ccomunitname cinvm_unit, g.rowid byitem from " +
                            (held_ ? std::string(suite::kHeldRowsTable) : "temp.qv_balance_figures") + " g"
                            " left join inventory p on p.rowid = g." + (held_ ? "c5" : "invrow") +
                            " left join computationunit cu on cu.ccomunitcode = p.cstcomunitcode"
                            " left join computationunit u1 on u1.ccomunitcode = p.ccomunitcode)", {}};
    }
    if (!aside) return {{}, {}, "temp.qv_balance_figures", {}};
    // Read aside, the stock and the open supply are joined as they came: the figures were written
    // before they were in. They are joined whole (`offset 0`) before the lines: the server otherwise
    // joined the wide lines to the stock and then hashed them for the open supply. On hand is an
    // item's of the inventory only. Where the open supply is still coming once the stock is in, the
    // user's on-hand rows are written while it comes; else the balance rows' insert writes them
    // too, taking the stock's values once for both.
    const Source stock = SourceOf(&aside->stock, stock_);
    const bool meanwhile = aside->supply.Waits();
    if (meanwhile)
        conn_.Execute("with st as materialized " + stock.sql + " " + FoldedStockInsert("st"),
                      Joined(stock.values, {user}));
    const Source open = SourceOf(&aside->supply, supply.Prepare({}));
    return {"st as materialized " + stock.sql + (meanwhile ? "" : ", cur as (" + FoldedStockInsert("st") + ")"),
            meanwhile ? stock.values : Joined(stock.values, {user}),
            "(select g.cinvcode, g.fold, g.cinvname, g.cinvstd, g.cinvm_unit,"
            " case when g.initem = 1 then s.onhand end xci, g.isafenum, g.fsupplymulti,"
            " g.fminsupply, g.ichangrate, g.idusecurrent, g.iwckquantity, tin.iwrkquantity"
            " from temp.qv_balance_figures g left join st s on s.fold = g.fold"
            " left join " + open.sql + " tin on tin.fold = g.fold offset 0)",
            open.values};
}

void ItemFigures::Write(const std::string& user, const std::string& itemsQuery, db::OpenSupply& supply) {
    // Nothing looks an item up in the figures: on a file account they are written in the order of
    // the items' codes and read as stored, with no index to keep.
    conn_.ExecuteScript(
        std::string("create temp table if not exists qv_balance_figures (cinvcode varchar collate nocase,") +
        " xci numeric, isafenum numeric, fsupplymulti numeric, fminsupply numeric, ichangrate numeric,"
        " idusecurrent numeric, iwckquantity numeric, iwrkquantity numeric, fold text, initem integer" +
        std::string(tables_.FoldsCodes()
                        ? ", cinvname varchar collate nocase, cinvstd varchar, cinvm_unit varchar collate nocase);"
                        : ", invrow integer);") +
        tables_.Empty("qv_balance_figures"));
    tables_.DeleteUserRows(conn_, "qv_current", user);
    if (stockRows_.Aside()) return HoldFigures(user, itemsQuery, supply);
    if (tables_.FoldsCodes()) return WriteFolded(user, supply);
    conn_.Execute(std::string(kCurrentInsert) + " select ?, s.* from (" + stock_ + ") s", {user});
    db::qv_plenmorSumW(conn_, user, itemsQuery);
    conn_.Execute(
        std::string(kFileFiguresInsert) +
            " select k.cinvcode, l2.\"现存数量\", d.idusecurrent, tout.iwckquantity, tin.iwrkquantity, p.rowid"
            " from (" + itemsQuery + ") k left join (" + occupied_ + ") d on d.cinvcode = k.cinvcode"
            " left join inventory p on p.cinvcode = k.cinvcode" + kWorkRowJoins +
            " left join (" + supply.Prepare(itemsQuery) + ") tin on tin.cinvcode = k.cinvcode order by k.cinvcode",
        {user, user});
}

// The items' own sums are joined by the plain lower case of their codes, and the open supply is
// summed for every item. Read aside, the open demand is ready before the stock: the figures are
// written while the stock is still coming, and the user's on-hand rows come with the balance rows
// (FiguresJoin). Else the figures read the user's rows of both.
void ItemFigures::WriteFolded(const std::string& user, db::OpenSupply& supply) {
    const bool aside = serverSums_ != nullptr;
    if (!aside) {
        WriteFoldedDemand(user);
        WriteFoldedStock(user);
    }
    WriteFoldedFigures(user, supply);
    // The stock and the open supply join the figures by their fold: without its statistics the
    // server guessed that join many times too large.
    if (aside) suite::GatherColumnStatistics(conn_, "qv_balance_figures", "fold");
}

void ItemFigures::HoldFigures(const std::string& user, const std::string& itemsQuery, db::OpenSupply& supply) {
    tables_.DeleteUserRows(conn_, "qv_Tempout", user);
    const db::ItemSet items = db::FoldedItems(conn_, itemsQuery);
    stockRows_.Write(kCurrentInsert, {user}, items);
    demandRows_.Write("insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)", {user}, items);
    // The figures stay here, in the order of the items' codes folded as the engine compares them
    // without regard to case: the balance rows read them as they are held (FiguresJoin).
    held_ = std::make_unique<HeldFigures>();
    held_->codes.assign(items.begin(), items.end());
    std::sort(held_->codes.begin(), held_->codes.end());
    const db::OpenSupply::Sums sums = supply.Take();
    held_->figures.reserve(held_->codes.size());
    for (const std::string& item : held_->codes) {
        const db::OpenSupply::Sum* open = sums.Find(item);
        held_->figures.push_back({stockRows_.Find(item), occupiedRows_.Find(item), demandRows_.Find(item),
                                  inventoryRows_.Find(item), open ? *open : db::OpenSupply::Sum(), open != nullptr});
    }
}

}  // namespace balance
