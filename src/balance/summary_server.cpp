// The summary on a server account: the sums of every item are read on sessions of their own (by
// ItemFigures) and joined to the run's items by their codes' plain lower case (`fold`); each kept
// line carries its own columns, so that the balance rows join only the names and figures to it.
#include "balance/balance_list.h"
#include "balance/summary_paths.h"
#include "balance/summary_statements.h"
#include "db/plan_list_lines.h"
#include "suite/db/engine_settings.h"

namespace balance {
namespace {

// The names of the run's plan headers (`hd`), as the plan line view joins them, and whether the
// header's type takes part in the balance (types of brefpl 0 are summed but not balanced): looked
// up once a header rather than once a line, as each join of the view folds both codes it compares.
const std::string kHeaderNames =
    "hd as materialized (select h.id, d.cdepname, p.cpersonname, x.cneedname crdname,"
    " case when h.crdcode in (select cneedid from qv_xq where brefpl = 0) then '否' else '是' end jh"
    " from qv_MaterialAppVouch h left join department d on d.cdepcode = h.cdepcode"
    " left join person p on p.cpersoncode = h.cpersoncode left join qv_xq x on x.cneedid = h.crdcode"
    " where h.id in (select id from temp.qv_balance_lines))";

// The plan's names come from its header's row of `hd` (kHeaderNames), the item's with its figures.
const RowNames kNames{"f.cinvname", "f.cinvstd", "f.cinvm_unit", "hd.cdepname", "hd.crdname", "hd.cpersonname",
                      "hd.jh"};

// The plan lines' own columns a balance row takes, each after `prefix`: the run's lines keep them
// as they are selected, so that the balance rows, which wait for the stock and the open supply
// read aside, join only the names and figures to them.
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

class ServerSummaryPath : public SummaryPath {
public:
    explicit ServerSummaryPath(const SummaryRun& run) : SummaryPath(run, true) {}

    void Prepare() override;
    std::unique_ptr<ItemFigures> StartFigures() override;
    void KeepLines(const std::string& selected, const std::string& today) override;
    void WriteRows(ItemFigures& figures, db::OpenSupply& supply) override;
};

// The server's sums per item and its sorts spill to disk at its default working memory. The plan
// line view joins more tables than the server reorders by default: it joined every plan line to
// them before keeping the few the balance selects. Its statements take a fraction of a second
// each: compiling one of them, whose rows it guessed too many, took seconds.
void ServerSummaryPath::Prepare() {
    suite::LargeJoinsInTransaction(run_.conn);
}

// The sums are of every item, by fold; the server's decimals sum exactly in any order.
std::unique_ptr<ItemFigures> ServerSummaryPath::StartFigures() {
    const std::string occupied = OccupiedQuantities({run_.options.byWarehouse, run_.whWhere, false, true, true});
    return std::make_unique<ItemFigures>(run_.conn, tables_, run_.callerTransaction,
                                         StockPerItem(run_.whWhere, true, true), occupied, ItemFigures::PlainReads());
}

// The lines are read through the plan-line view once, each with its code's lower case and every
// column of its own that its balance row takes, typed as the view types them (the table is made
// from the view's own columns), with no key: the balance rows read them whole. The items are
// grouped by the lines' fold, plain text: grouping by the case-insensitive code folds it at every
// hash and comparison. Any of an item's spellings serves, as every join by the code ignores its
// case. The server keeps no statistics of temporary tables by itself; without them it plans the
// joins to them as if each value came many times: the items are analysed by their fold, as
// statistics of the case-folding code would fold it at every comparison of their sort.
void ServerSummaryPath::KeepLines(const std::string& selected, const std::string& today) {
    run_.conn.ExecuteScript("create temp table if not exists qv_balance_lines as select " + LineColumns("k.") +
                            ", lower(cast(k.cinvcode as text)) fold from " + db::PlanListOwnColumns() +
                            " k limit 0;"
                            "create temp table if not exists qv_balance_items (cinvcode varchar collate nocase" +
                            tables_.ItemCodeKey() + ", fold text);" + tables_.Empty("qv_balance_lines") +
                            tables_.Empty("qv_balance_items"));
    run_.conn.Execute("insert into temp.qv_balance_lines (" + LineColumns("") + ", fold) select " + LineColumns("k.") +
                          ", lower(cast(k.cinvcode as text)) from (" + selected + ") k",
                      {today});
    run_.conn.Execute("insert into temp.qv_balance_items select cast(min(cast(cinvcode as text) collate ucs_basic)"
                      " as citext), fold from temp.qv_balance_lines where fold is not null group by fold");
    suite::GatherColumnStatistics(run_.conn, "qv_balance_items", "fold");
}

// The lines' table has no statistics, and the server guesses it a tenth of its rows: it then
// sorted the wide rows to merge them with the headers' names instead of hashing the names. Merge
// joins are turned off for this statement only.
void ServerSummaryPath::WriteRows(ItemFigures& figures, db::OpenSupply& supply) {
    const ItemFigures::Join joined = figures.FiguresJoin(run_.user, supply);
    suite::WithoutMergeJoins(run_.conn, [&] {
        run_.conn.Execute("with " + (joined.with.empty() ? std::string() : joined.with + ", ") + kHeaderNames +
                              " " + MatterRows(run_.options, kNames) +
                              " from temp.qv_balance_lines k left join hd on hd.id = k.id left join " + joined.sql +
                              " f on f.fold = k.fold",
                          MatterRowValues(joined, run_.user));
    });
}

}  // namespace

std::unique_ptr<SummaryPath> NewServerSummaryPath(const SummaryRun& run) {
    return std::make_unique<ServerSummaryPath>(run);
}

}  // namespace balance
