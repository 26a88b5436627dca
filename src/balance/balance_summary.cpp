#include "balance/balance_summary.h"

#include "balance/balance_list.h"
#include "balance/balance_support.h"
#include "balance/item_figures.h"
#include "balance/work_tables_lock_key.h"
#include "db/balance_read_indexes.h"
#include "db/open_supply.h"
#include "db/option_registry.h"
#include "db/plan_list_lines.h"
#include "db/procedures_balance.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/aside_read.h"
#include "suite/services/services.h"

namespace balance {
namespace {

const std::string kMatterColumns =
    "id, cinvcode, cinvname, cinvstd, cpucomunitname, cdepcode, cdepname, crdcode, crdname, ccode, dduedate,"
    " iquantity, pfiquantity, xciquantity, isafenum, cuiquantity, fpiquantity, iusecurrent, puiquantity,"
    " tziquantity, fsupplymulti, fminsupply, iwckquantity, iwrkquantity, hhl, jh, cuser, cpersoncode,"
    " cpersonname, " + UserItemColumns("", "") + ", citem_class, citemcode, citemname, pcost, pprice, tcost, tprice,"
    " cbs, autoid, bhxts";

// Where a balance row's names come from: the item's name, model and main unit's name, the plan's
// department's, type's and person's names, and whether its type is balanced ('是') or not ('否').
struct RowNames {
    std::string item, model, unit, department, type, person, balanced;
};

// The plan list's view names them all. Types outside the balance (brefpl 0) are summed but not
// balanced.
const RowNames kViewNames{"k.cinvname", "k.cinvstd", "k.cinvm_unit", "k.cdepname", "k.crdname", "k.cpersonname",
                          "case when k.crdcode in (select cneedid from qv_xq where brefpl = 0) then '否' else '是' end"};

// On a file account the item's names come with its figures (f), once per item; the plan's through
// the joins of kHeaderNameJoins. A type's code is unique without regard to case, so the type found
// is the one whose mark the view's test reads.
const RowNames kJoinedNames{"f.cinvname", "f.cinvstd", "f.cinvm_unit", "d.cdepname", "x.cneedname", "p.cpersonname",
                            "case when x.brefpl = 0 then '否' else '是' end"};
constexpr const char* kHeaderNameJoins =
    " left join department d on d.cdepcode = k.cdepcode left join person p on p.cpersoncode = k.cpersoncode"
    " left join qv_xq x on x.cneedid = k.crdcode";

// The server's names of the run's plan headers (`hd`), as the plan line view joins them, and
// whether the header's type takes part in the balance (types of brefpl 0 are summed but not
// balanced): looked up once a header rather than once a line, as each join of the view folds both
// codes it compares.
const std::string kServerHeaderNames =
    "hd as materialized (select h.id, d.cdepname, p.cpersonname, x.cneedname crdname,"
    " case when h.crdcode in (select cneedid from qv_xq where brefpl = 0) then '否' else '是' end jh"
    " from qv_MaterialAppVouch h left join department d on d.cdepcode = h.cdepcode"
    " left join person p on p.cpersoncode = h.cpersoncode left join qv_xq x on x.cneedid = h.crdcode"
    " where h.id in (select id from temp.qv_balance_lines))";

// On a server account the plan's names come from its header's row of `hd` (kServerHeaderNames),
// the item's with its figures.
const RowNames kServerNames{"f.cinvname", "f.cinvstd", "f.cinvm_unit", "hd.cdepname", "hd.crdname", "hd.cpersonname",
                            "hd.jh"};

// The plan lines' own columns a balance row takes, each after `prefix`: on a server account the
// run's lines keep them (`qv_balance_lines`) as the lines are selected, so that the balance rows,
// which wait for the stock and the open supply read aside, join only the names and figures to them.
std::string LineColumns(const std::string& prefix) {
    std::string out;
    for (const char* name : {"autoid", "id", "cinvcode", "cdepcode", "crdcode", "ccode", "dduedate", "iquantity",
                             "pfiquantity", "cpersoncode"})
        out += prefix + name + ", ";
    out += UserItemColumns(prefix, "");
    for (const char* name : {"ctitem_class", "ctitemcode", "ctname", "pcost", "pprice", "tcost", "tprice", "bhxts"})
        out += ", " + prefix + name;
    return out;
}

// Available supply of the item: on hand (less safety stock with 7201), with 7233 the requisitioned
// but not received quantity (never below 0) less the approved but not issued quantity before it.
std::string SupplyExpression(const entry::OptionSnapshot& options) {
    std::string base = options.safeStock ? "coalesce(f.xci, 0) - coalesce(f.isafenum, 0)" : "coalesce(f.xci, 0)";
    if (options.openSupply)
        base = "case when coalesce(f.iwrkquantity, 0) < 0 then 0 else coalesce(f.iwrkquantity, 0) end"
               " - coalesce(f.iwckquantity, 0) + " + base;
    return base;
}

// The balance rows of the plan lines k with the figures f of their items, `names` as given; the
// user is bound.
std::string MatterRows(const entry::OptionSnapshot& options, const RowNames& names) {
    const std::string supply = SupplyExpression(options);
    return "insert into qv_matter (" + kMatterColumns + ")"
           " select k.id, k.cinvcode, " + names.item + ", " + names.model + ", " + names.unit + ", k.cdepcode, " +
           names.department + ", k.crdcode, " + names.type + ", k.ccode, k.dduedate, k.iquantity,"
           " coalesce(k.pfiquantity, 0), f.xci, coalesce(f.isafenum, 0), " + supply + ", " + supply + ","
           " coalesce(f.xci, 0) - coalesce(f.idusecurrent, 0), 0, null, f.fsupplymulti, f.fminsupply,"
           " f.iwckquantity, case when f.iwrkquantity < 0 then 0 else f.iwrkquantity end,"
           " coalesce(f.ichangrate, 0), " + names.balanced + ", ?, k.cpersoncode, " + names.person + ", " +
           UserItemColumns("k.", "") + ","
           " k.ctitem_class, k.ctitemcode, k.ctname, coalesce(k.pcost, 0), coalesce(k.pprice, 0),"
           " coalesce(k.tcost, 0), coalesce(k.tprice, 0), null, k.autoid, k.bhxts";
}

// The items of the run's balance rows: the work of the run reads only what concerns them.
constexpr const char* kBalanceItems = "select cinvcode from temp.qv_balance_items";

// The MRP warehouses that the warehouse condition admits.
std::string MrpWarehouses(const std::string& whWhere) {
    return "select cwhcode from warehouse where bmrp = 1" + WarehouseAnd(whWhere);
}

}  // namespace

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

namespace {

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

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The on-hand quantity already held per item by balanced, open plan lines; with 7247 only what
// they hold in the chosen warehouses. Also turns the filter's warehouse item into the departments
// those warehouses serve. The lines are summed in item and line order, as the item index gave
// them: a sum of fractions depends on the order. With `exactSums` (the server's decimals) any
// order gives the same sums, and sorting on its case-insensitive codes is slow. With `folded` the
// item is given by its code's lower case (`fold`), grouped as plain text.
std::string BalanceSummary::OccupiedQuantities(std::string& where, bool runItems, bool exactSums, bool folded) {
    const std::string order = exactSums ? "" : " order by cinvcode, autoid";
    const std::string item = folded ? "lower(cast(cinvcode as text))" : "cinvcode";
    const std::string perItem = "select " + item + (folded ? " fold" : " cinvcode") + ", coalesce(sum(";
    if (!options_.byWarehouse)
        return perItem + "iusecurrent), 0) idusecurrent from (" + BalancedLines(", iusecurrent", runItems) + order +
               ") s group by " + item;
    std::string& wh = m_.warehousePick.where;
    if (where.find("qv_whdep") == std::string::npos && !entry::Trim(wh).empty())
        where = ReplaceAll(where, wh, "(cdepcode in (select distinct cdepcode from qv_whdep where " + wh + "))");
    if (!entry::Trim(wh).empty() && wh.compare(0, 3, "and") != 0) wh = "and " + wh;
    return perItem + "iquantity), 0) idusecurrent from ("
           " select s.cinvcode, s.autoid, l.iquantity from (" + BalancedLines("", runItems) + ") s"
           " left join qv_materialappvouchs_detail l on s.autoid = l.qvautoid where 1 = 1 " +
           ReplaceAll(wh, "cwhcode", "l.cwhcode") + (exactSums ? "" : " order by s.cinvcode, s.autoid") +
           ") s group by " + item;
}

std::string BalanceSummary::PermittedDepartments() {
    if (!rights_) {
        m_.session.Require({entry::SessionMember::Services, entry::SessionMember::Login});
        rights_ = m_.session.services->NewDataRights();
        std::string err;
        rights_->InitDataRights(m_.session.login->HxDbName(), m_.session.login->cUserId(), 0, 0, err);
    }
    return rights_->GetRightCodes("Department", "", "W");
}

void BalanceSummary::Summarise(const entry::OptionSnapshot& options, std::string& where) {
    options_ = options;
    m_.session.Require({entry::SessionMember::Login});
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string user = m_.session.login->cUserId();
    const std::string today = TodayText(m_.session);
    // Within a caller's transaction the requisitions may hold changes only this connection sees.
    const bool outer = conn.InTransaction();
    // The rights are read before the transaction opens: their service's connection then borrows
    // the station's server session instead of logging in a session of its own.
    const std::string departments =
        options.departmentRights ? PermittedDepartments() : std::string();
    conn.BeginTrans(suite::TransactionLocks::Keys);
    try {
        conn.LockKeys({WorkTablesLockKey(user)});
        // The server's sums per item and its sorts spill to disk at its default working memory. The
        // plan line view joins more tables than the server reorders by default: it joined every
        // plan line to them before keeping the few the balance selects. Its statements take a
        // fraction of a second each: compiling one of them, whose rows it guessed too many, took
        // seconds.
        if (conn.Can().sortsLargeSets)
            conn.ExecuteScript("SET LOCAL work_mem = '64MB'; SET LOCAL join_collapse_limit = 16;"
                               " SET LOCAL from_collapse_limit = 16; SET LOCAL jit = off");
        db::OpenSupply openSupply(conn, !outer);
        // The figures of every item are read aside while the lines are selected; the run's items
        // are kept of them.
        const bool aside = suite::CanReadAside(conn, outer);
        // Where codes fold per value the figures are summed for every item and joined to the run's
        // by their plain lower case.
        const bool folded = conn.Can().foldsCodesPerValue;
        const std::string occupied =
            OccupiedQuantities(where, !aside && !folded, conn.GetDialect() == suite::Dialect::Server, folded);
        // A file account's reader aside sums the stock rows and the balanced lines in one read of
        // them instead of sorting them by item to group them.
        const ItemFigures::PlainReads plain = aside && conn.GetDialect() == suite::Dialect::Embedded
                                                  ? PlainFigureReads(conn, m_.warehousePick.where, options.byWarehouse)
                                                  : ItemFigures::PlainReads();
        ItemFigures figures(conn, outer, StockPerItem(m_.warehousePick.where, !aside, folded), occupied, plain);
        if (entry::Trim(where).empty()) where = " 1=1 ";
        if (!departments.empty()) where += " and cdepcode in (" + departments + ")";
        // The approved, open, verified and not yet balanced plan lines the filter selects; read from
        // the lines and their headers alone where the filter names no joined column. Not balanced:
        // no code of two characters or more. The view's cpcode shows the eight-letter mark as text
        // and every other code as stored, so the stored code answers alike without folding each.
        const std::string selected =
            "select k.* from " + db::PlanListLinesWithStoredCodeFor(where) +
            " k inner join qv_xq on k.crdcode = qv_xq.cneedid"
            "   where pfiquantity <> 0 and length(coalesce(ccloser, '')) = 0 and length(coalesce(cbcloser, '')) = 0"
            "   and (julianday(?) - julianday(k.ddate) < coalesce(qv_xq.iday, 9999) or iday = 0)"
            "   and length(coalesce(chandler, '')) <> 0 and length(coalesce(k." + db::kStoredNoPurchaseCode +
            ", '0')) < 2   and (" + where + ")";
        // The list reads the work rows an item range at a time; on a file account they are stored by
        // item, so that each range lies on pages of its own. The server's list reads them in parts
        // by line, in any order.
        const bool byItem = !conn.Can().sortsLargeSets;
        // The lines are read through the plan-line view once, kept with their item; the run's
        // other statements join to them. Where codes fold per value, each item also keeps its
        // code's lower case (`fold`), which the figures' joins compare as plain text, and each line
        // its code's lower case and every column of its own that its balance row takes, typed as
        // the view types them (the table is made from the view's own columns), with no key: the
        // balance rows read them whole, and join only their names and figures after the sums read
        // aside come. Elsewhere a line keeps its key, which the balance rows join the view by.
        // Stored by item, the lines are written in the order of their items' codes, then of their
        // keys, and indexed so: each row and index entry then goes after the last, where a line
        // written in the order it was selected cost some 2,500 instructions more. The lower case of
        // a code orders it as the engine's case-blind comparison does, and sorts as plain text.
        const std::string linesTable =
            folded ? "create temp table if not exists qv_balance_lines as select " + LineColumns("k.") +
                         ", lower(cast(k.cinvcode as text)) fold from " + db::PlanListOwnColumns() + " k limit 0;"
                   : "create temp table if not exists qv_balance_lines (autoid integer" +
                         std::string(byItem ? "" : " primary key") + ", cinvcode varchar collate nocase);";
        conn.ExecuteScript(
            linesTable +
            std::string(byItem ? "create index if not exists temp.qv_balance_lines_item on qv_balance_lines (cinvcode, autoid);"
                               : "") +
            "create temp table if not exists qv_balance_items (cinvcode varchar collate nocase" + ItemCodeKey(conn) +
            (folded ? ", fold text" : "") + ");" + EmptyTempTable(conn, "qv_balance_lines") +
            EmptyTempTable(conn, "qv_balance_items"));
        conn.Execute(folded ? "insert into temp.qv_balance_lines (" + LineColumns("") + ", fold) select " +
                                  LineColumns("k.") + ", lower(cast(k.cinvcode as text)) from (" + selected + ") k"
                            : "insert into temp.qv_balance_lines (autoid, cinvcode) select k.autoid, k.cinvcode from (" +
                                  selected + ") k" +
                                  (byItem ? " order by lower(cast(k.cinvcode as text)), k.autoid" : ""),
                     {today});
        conn.Execute(folded
                         // Grouped by the lines' fold, plain text: grouping by the case-insensitive
                         // code folds it at every hash and comparison. Any of an item's spellings
                         // serves, as every join by the code ignores its case.
                         ? "insert into temp.qv_balance_items select cast(min(cast(cinvcode as text) collate ucs_basic)"
                           " as citext), fold from temp.qv_balance_lines where fold is not null group by fold"
                         : "insert or ignore into temp.qv_balance_items select cinvcode from temp.qv_balance_lines"
                           " where cinvcode is not null");
        // The server keeps no statistics of temporary tables by itself; without them it plans the
        // joins to them as if each value came many times. The lines are joined by their key only,
        // which is unique by itself; the items by their fold: statistics of the case-folding code
        // would fold it at every comparison of their sort.
        if (!conn.Can().keepsTemporaryStatistics)
            conn.ExecuteScript(folded ? "analyze temp.qv_balance_items (fold);" : "analyze temp.qv_balance_items;");

        DeleteUserRows(conn, "qv_matter", user);
        // The open supply is summed per item straight from the requisition lines below; nothing
        // reads per-requisition rows, so the user's old ones go rather than stand stale.
        DeleteUserRows(conn, "qv_Tempin", user);
        figures.Write(user, kBalanceItems, openSupply);
        const ItemFigures::Join joined = figures.FiguresJoin(user, openSupply);
        suite::Params values = joined.withValues;
        values.push_back(user);
        values.insert(values.end(), joined.values.begin(), joined.values.end());
        // The rows of the lines through the plan list's view, each joined to its item's figures.
        const auto viewRows = [&](const std::string& figuresSql) {
            return MatterRows(options, kViewNames) +
                   " from temp.qv_balance_lines sl cross join qv_kcmaterialapplist k"
                   " left join " + figuresSql + " f on f.cinvcode = k.cinvcode where k.autoid = sl.autoid";
        };
        if (folded) {
            // The lines' table has no statistics, and the server guesses it a tenth of its rows: it
            // then sorted the wide rows to merge them with the headers' names instead of hashing
            // the names. Turned off for this statement only.
            conn.ExecuteScript("SET LOCAL enable_mergejoin = off");
            conn.Execute("with " + (joined.with.empty() ? std::string() : joined.with + ", ") + kServerHeaderNames +
                             " " + MatterRows(options, kServerNames) +
                             " from temp.qv_balance_lines k left join hd on hd.id = k.id left join " + joined.sql +
                             " f on f.fold = k.fold",
                         values);
            conn.ExecuteScript("RESET enable_mergejoin");
        } else if (!byItem) {
            conn.Execute((joined.with.empty() ? std::string() : "with " + joined.with + " ") + viewRows(joined.sql),
                         values);
        } else {
            // Stored by item, the lines of no item first (no item's figures or names are theirs).
            // Then each item's figures and names are joined once for all its lines, in the order
            // of its code, and its lines found by the lines' index, in the order of their keys.
            conn.Execute(viewRows("temp.qv_balance_figures") + " and sl.cinvcode is null order by sl.autoid", values);
            conn.Execute(MatterRows(options, kJoinedNames) + " from " + joined.sql +
                             " f cross join temp.qv_balance_lines sl cross join " + db::PlanListOwnColumns() + " k" +
                             kHeaderNameJoins + " where sl.cinvcode = f.cinvcode and k.autoid = sl.autoid"
                             " order by f.byitem",
                         values);
        }
        // The written pages reach the account's file beside the list's reading, not in the commit.
        copying_ = conn.CommitTransCopyingAside();
    } catch (...) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
}

void BalanceSummary::ShowList(suite::ListControl& list) {
    m_.session.Require({entry::SessionMember::Login});
    ShowBalanceList(entry::OpenSharedConnection(m_.session), m_.session.login->cUserId(), list);
}

}  // namespace balance
