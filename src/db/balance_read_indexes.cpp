#include "db/balance_read_indexes.h"

namespace db {
namespace {

// The stock rows by item, warehouse and row id (the grouped join's order, named so that no column
// after it orders the rows of a warehouse), with on hand and the available quantity.
constexpr const char* kStockIndex = "IX_CurrentStock_sums";
// The balanced, open plan lines by item and line, with what the demand and the occupied sums read.
constexpr const char* kBalancedIndex = "IX_qv_MaterialAppVouchs_balanced";
// The lines that index holds, as its condition and the reads' say it: "cpcode > ''" selects what
// "coalesce(cpcode, '') <> ''" does, and an account without the index reads them through that of
// the requisition codes.
constexpr const char* kBalancedOpen = " where cpcode > '' and coalesce(cbcloser, '') = ''";

}  // namespace

std::string StockAvailable(const std::string& row) {
    return "case when " + row + "bStopFlag = 1 or " + row + "bGSPStop = 1 then 0 else coalesce(" + row +
           "iQuantity, 0) - coalesce(" + row + "fStopQuantity, 0) end + coalesce(" + row + "fInQuantity, 0) - coalesce(" +
           row + "fOutQuantity, 0)";
}

void CreateBalanceReadIndexes(suite::Connection& conn) {
    if (conn.Can().serverObjects) return;
    conn.ExecuteScript(std::string("CREATE INDEX IF NOT EXISTS ") + kStockIndex +
                       " ON CurrentStock (cInvCode, cWhCode, AutoID, iQuantity, (" + StockAvailable("") + "));" +
                       "CREATE INDEX IF NOT EXISTS " + kBalancedIndex +
                       " ON qv_MaterialAppVouchs (cinvcode, autoid, id, pfiquantity, foutquantity, iusecurrent)" +
                       kBalancedOpen + ";");
}

bool HasFileIndex(suite::Connection& conn, const std::string& name) {
    if (conn.Can().serverObjects) return false;
    suite::FileEngineStatements catalogue(conn);
    return conn.Scalar("select count(*) from sqlite_master where type = 'index' and name = ?", {name})->Int() > 0;
}

std::string StockRowsRead(suite::Connection& conn) {
    const std::string columns = "select cs.cinvcode, cs.cwhcode, cs.iQuantity, " + StockAvailable("cs.");
    if (HasFileIndex(conn, kStockIndex)) return columns + " from CurrentStock cs indexed by " + kStockIndex;
    return columns + " from v_CurrentStock cs";
}

std::string CountedOccupation(const std::string& occupied, const std::string& lacking) {
    return "case when " + lacking + " < " + occupied + " then case when " + lacking + " > 0 then " + lacking +
           " else 0 end when " + occupied + " > 0 then " + occupied + " else 0 end";
}

std::string CountedLineOccupation() {
    return CountedOccupation("iusecurrent", "(coalesce(pfiquantity, 0) - coalesce(foutquantity, 0))");
}

std::string BalancedLinesRead(suite::Connection& conn) {
    const std::string through = HasFileIndex(conn, kBalancedIndex) ? std::string(" indexed by ") + kBalancedIndex : "";
    return "select id, cinvcode, coalesce(pfiquantity, 0), coalesce(foutquantity, 0), " + CountedLineOccupation() +
           " from qv_MaterialAppVouchs" + through + kBalancedOpen;
}

}  // namespace db
