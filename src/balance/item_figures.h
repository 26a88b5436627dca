// The figures of the run's items that stand beside each of their balance rows: on hand in the MRP
// warehouses (the user's rows of qv_current), safety stock, supply multiple and minimum, the stock
// unit's rate, the occupied quantity, the approved but not issued quantity (the user's rows of
// qv_Tempout) and the requisitioned but not received quantity. They are gathered per item in the
// temporary table qv_balance_figures, which the balance rows join once. On a file account the
// figures keep the item's row (`invrow`) instead of its own figures: the balance rows' join takes
// them, and the item's names, from the item table once per item. Read aside there, the figures
// are not written at all: the balance rows read them where they are held (suite::HeldRowsScope).
#pragma once

#include <memory>
#include <string>

#include "balance/work_tables.h"
#include "db/item_rows_aside.h"
#include "db/open_supply.h"
#include "suite/db/database.h"

namespace balance {

struct RowsHandover;

class ItemFigures {
public:
    // `stock` selects the code, on-hand and available quantity per item, `occupied` the code and
    // the occupied quantity; read aside (suite::CanReadAside) they start now, and then cover every
    // item, else only the run's items. On a server account (suite::CanReadAsideOnServer) the sums
    // of every item, the open demand and supply too, start aside now.
    // What a file account's readers aside sum in one read of the rows instead of the grouped
    // selects (db::ItemSums): the stock rows (item, warehouse, on hand, available) and the
    // warehouses whose rows count, none where empty; the occupied quantity by line alone.
    struct PlainReads {
        std::string stockRows, warehouses;
        bool occupiedByLine = false;
    };
    // `tables` says which engine's figures these are.
    ItemFigures(suite::Connection& conn, const WorkTables& tables, bool callerTransaction, const std::string& stock,
                const std::string& occupied, const PlainReads& plain);
    ~ItemFigures();

    // Replaces the user's rows of qv_current and qv_Tempout by those of the items `itemsQuery`
    // selects, and their figures in qv_balance_figures; `supply` gives the open supply. Where the
    // sums are read aside on a server account, the new rows of qv_current come with the balance
    // rows' insert (FiguresJoin).
    void Write(const std::string& user, const std::string& itemsQuery, db::OpenSupply& supply);

    // The figures as the balance rows join them (as f, by item code), and the values that binds:
    // qv_balance_figures, or the figures held where they were read aside; on a file account with
    // the item's own figures and its names (cinvname,
    // cinvstd, cinvm_unit) joined by its row, `byitem` their order by the items' codes; or where the sums are read aside on a server account, that table with
    // the stock and the open supply joined as they came, so that it is written before they are
    // in. There the user's on-hand rows are written by the same statement, or before it where the
    // open supply is still coming once the stock is in: `with` holds what its WITH list needs,
    // with the values bound before the insert's own. `supply` gives the open supply.
    struct Join {
        std::string with;
        suite::Params withValues;
        std::string sql;
        suite::Params values;
    };
    Join FiguresJoin(const std::string& user, db::OpenSupply& supply);

private:
    // The user's rows of qv_Tempout and of qv_current where the code type folds every value it
    // compares (the server): the sums per code joined to the items by their codes' lower case.
    void WriteFoldedDemand(const std::string& user);
    void WriteFoldedStock(const std::string& user);
    // The folded figures in qv_balance_figures; `supply` gives the open supply unless read aside.
    void WriteFoldedFigures(const std::string& user, db::OpenSupply& supply);
    // All of the above, the open demand and stock as they are read.
    void WriteFolded(const std::string& user, db::OpenSupply& supply);
    // A file account's figures read aside: the user's rows of qv_current and qv_Tempout written
    // from them, the figures held for the balance rows (HeldFigures).
    void HoldFigures(const std::string& user, const std::string& itemsQuery, db::OpenSupply& supply);

    struct ServerSums;

    suite::Connection& conn_;
    const WorkTables tables_;
    const std::string stock_, occupied_;
    // The occupied quantity by line comes with the open demand's read, which reads the same lines;
    // the items' own figures with the stock's, which reads the items.
    std::shared_ptr<RowsHandover> inventoryGiven_, occupiedGiven_;
    db::ItemRowsAside stockRows_, demandRows_, occupiedRows_, inventoryRows_;
    std::unique_ptr<ServerSums> serverSums_;  // read aside on a server account
    // A file account's figures read aside, held for the balance rows; they point into the rows above.
    struct HeldFigures;
    std::unique_ptr<HeldFigures> held_;
};

}  // namespace balance
