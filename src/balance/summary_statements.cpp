#include "balance/summary_statements.h"

#include "balance/balance_list.h"
#include "db/balance_read_indexes.h"
#include "db/plan_list_lines.h"
#include "db/procedures_balance.h"
#include "entry/text.h"
#include "suite/base/text_replace.h"

namespace balance {
namespace {

const std::string kMatterColumns =
    "id, cinvcode, cinvname, cinvstd, cpucomunitname, cdepcode, cdepname, crdcode, crdname, ccode, dduedate,"
    " iquantity, pfiquantity, xciquantity, isafenum, cuiquantity, fpiquantity, iusecurrent, puiquantity,"
    " tziquantity, fsupplymulti, fminsupply, iwckquantity, iwrkquantity, hhl, jh, cuser, cpersoncode,"
    " cpersonname, " + UserItemColumns("", "") + ", citem_class, citemcode, citemname, pcost, pprice, tcost, tprice,"
    " cbs, autoid, bhxts";

// Available supply of the item: on hand (less safety stock with 7201), with 7233 the requisitioned
// but not received quantity (never below 0) less the approved but not issued quantity before it.
std::string SupplyExpression(const entry::OptionSnapshot& options) {
    std::string base = options.safeStock ? "coalesce(f.xci, 0) - coalesce(f.isafenum, 0)" : "coalesce(f.xci, 0)";
    if (options.openSupply)
        base = "case when coalesce(f.iwrkquantity, 0) < 0 then 0 else coalesce(f.iwrkquantity, 0) end"
               " - coalesce(f.iwckquantity, 0) + " + base;
    return base;
}

// The MRP warehouses that the warehouse condition admits.
std::string MrpWarehouses(const std::string& whWhere) {
    return "select cwhcode from warehouse where bmrp = 1" + WarehouseAnd(whWhere);
}

// The balanced plan lines (a requisition code or the no-purchase mark) that are not closed, with
// `columns`; with `runItems` of the run's items only. "cpcode > ''" selects the lines "coalesce(cpcode, '') <> ''"
// does and lets the engine read the few of them through the cpcode index; led by the item index
// instead, it fetched every line of the items at random.
std::string BalancedLines(const std::string& columns, bool runItems) {
    return "with o as materialized (select autoid, cinvcode" + columns +
           " from qv_materialappvouchs where cpcode > '' and coalesce(cbcloser, '') = '')"
           " select * from o" + (runItems ? " where cinvcode in (" + std::string(kBalanceItems) + ")" : "");
}

}  // namespace

std::string WarehouseAnd(const std::string& whWhere) {
    const std::string w = entry::Trim(whWhere);
    if (w.empty()) return {};
    return w.compare(0, 3, "and") == 0 ? " " + w + " " : " and " + w + " ";
}

std::string DepartmentsOfWarehouses(const std::string& whWhere) {
    return "(cdepcode in (select distinct cdepcode from qv_whdep where " + whWhere + "))";
}

std::string LinesCondition(const std::string& where, const std::string& whWhere, const std::string& departments) {
    std::string lines = where;
    if (!entry::Trim(whWhere).empty()) lines = suite::ReplaceAll(lines, whWhere, DepartmentsOfWarehouses(whWhere));
    if (entry::Trim(lines).empty()) lines = " 1=1 ";
    if (!departments.empty()) lines += " and cdepcode in (" + departments + ")";
    return lines;
}

// Read from the lines and their headers alone where the condition names no joined column. Not
// balanced: no code of two characters or more. The view's cpcode shows the eight-letter mark as
// text and every other code as stored, so the stored code answers alike without folding each.
std::string SelectedLines(const std::string& lines) {
    return "select k.* from " + db::PlanListLinesWithStoredCodeFor(lines) +
           " k inner join qv_xq on k.crdcode = qv_xq.cneedid"
           "   where pfiquantity <> 0 and length(coalesce(ccloser, '')) = 0 and length(coalesce(cbcloser, '')) = 0"
           "   and (julianday(?) - julianday(k.ddate) < coalesce(qv_xq.iday, 9999) or iday = 0)"
           "   and length(coalesce(chandler, '')) <> 0 and length(coalesce(k." + db::kStoredNoPurchaseCode +
           ", '0')) < 2   and (" + lines + ")";
}

std::string StockPerItem(const std::string& whWhere, bool runItems, bool folded) {
    const std::string available = db::StockAvailable("cs.");
    const std::string mrp = MrpWarehouses(whWhere);
    if (!folded) {
        const std::string items = runItems ? " inner join temp.qv_balance_items k on k.cinvcode = cs.cinvcode" : "";
        return "select max(i.cinvcode), sum(cs.iQuantity), sum(" + available + ")"
               " from v_CurrentStock cs inner join inventory i on i.cinvcode = cs.cinvcode" + items +
               " and cs.cwhcode in (" + mrp + ") group by i.cinvcode";
    }
    // A stock row that spells its warehouse as a warehouse does is that warehouse's, since their
    // codes differ without regard to case: only the other rows fold their code to compare it.
    const std::string plain = "cast(cs.cwhcode as text)";
    const std::string mrpWarehouses =
        "(" + plain + " in (select cast(cwhcode as text) from warehouse where bmrp = 1" + WarehouseAnd(whWhere) +
        ") or (" + plain + " not in (select cast(cwhcode as text) from warehouse) and cs.cwhcode in (" + mrp + ")))";
    return db::SumsPerCode("cs.cinvcode", {{"cs.iQuantity", "onhand"}, {available, "available"}},
                           " from v_CurrentStock cs where " + mrpWarehouses, true);
}

ItemFigures::PlainReads PlainFigureReads(suite::Connection& conn, const std::string& whWhere, bool occupiedByWarehouse) {
    ItemFigures::PlainReads plain;
    plain.stockRows = db::StockRowsRead(conn);
    plain.warehouses = MrpWarehouses(whWhere);
    plain.occupiedByLine = !occupiedByWarehouse;
    return plain;
}

// The lines are summed in item and line order, as the item index gave them: a sum of fractions
// depends on the order. With exact sums any order gives the same sums, and sorting on the
// case-insensitive codes is slow. By warehouse, the lines' warehouse rows are read and the pick's
// condition is theirs: the balanced lines name no warehouse of their own.
std::string OccupiedQuantities(const OccupiedReading& reading) {
    const std::string order = reading.exactSums ? "" : " order by cinvcode, autoid";
    const std::string item = reading.folded ? "lower(cast(cinvcode as text))" : "cinvcode";
    const std::string perItem = "select " + item + (reading.folded ? " fold" : " cinvcode") + ", coalesce(sum(";
    if (!reading.byWarehouse)
        return perItem + "iusecurrent), 0) idusecurrent from (" +
               BalancedLines(", " + db::CountedLineOccupation() + " iusecurrent", reading.runItems) + order +
               ") s group by " + item;
    // A line's warehouses in the pick hold together no more than the line still lacks.
    return perItem + "iquantity), 0) idusecurrent from ("
           " select s.cinvcode, s.autoid, " + db::CountedOccupation("sum(l.iquantity)", "s.lacking") + " iquantity"
           " from (" + BalancedLines(", coalesce(pfiquantity, 0) - coalesce(foutquantity, 0) lacking", reading.runItems) +
           ") s left join qv_materialappvouchs_detail l on s.autoid = l.qvautoid where 1 = 1" +
           WarehouseAnd(reading.whWhere) + " group by s.cinvcode, s.autoid, s.lacking" +
           (reading.exactSums ? "" : " order by s.cinvcode, s.autoid") + ") s group by " + item;
}

std::string MatterRows(const entry::OptionSnapshot& options, const RowNames& names) {
    const std::string supply = SupplyExpression(options);
    return "insert into qv_matter (" + kMatterColumns + ")"
           " select k.id, k.cinvcode, " + names.item + ", " + names.model + ", " + names.unit + ", k.cdepcode, " +
           names.department + ", k.crdcode, " + names.type + ", k.ccode, k.dduedate, k.iquantity,"
           " coalesce(k.pfiquantity, 0), f.xci, coalesce(f.isafenum, 0), " + supply + ", " + supply + ","
           " case when coalesce(f.xci, 0) < coalesce(f.idusecurrent, 0) then 0"
           " else coalesce(f.xci, 0) - coalesce(f.idusecurrent, 0) end, 0, null, f.fsupplymulti, f.fminsupply,"
           " f.iwckquantity, case when f.iwrkquantity < 0 then 0 else f.iwrkquantity end,"
           " coalesce(f.ichangrate, 0), " + names.balanced + ", ?, k.cpersoncode, " + names.person + ", " +
           UserItemColumns("k.", "") + ","
           " k.ctitem_class, k.ctitemcode, k.ctname, coalesce(k.pcost, 0), coalesce(k.pprice, 0),"
           " coalesce(k.tcost, 0), coalesce(k.tprice, 0), null, k.autoid, k.bhxts";
}

suite::Params MatterRowValues(const ItemFigures::Join& joined, const std::string& user) {
    suite::Params values = joined.withValues;
    values.push_back(user);
    values.insert(values.end(), joined.values.begin(), joined.values.end());
    return values;
}

}  // namespace balance
