// The summary on a file account: the figures of every item are read aside while the lines are
// selected, and the lines are kept by item, so that the balance rows and the list's item ranges
// each lie on pages of their own.
#include "balance/summary_paths.h"
#include "balance/stored_texts_check.h"
#include "balance/summary_statements.h"
#include "db/plan_list_lines.h"
#include "suite/db/aside_read.h"

namespace balance {
namespace {

// The plan list's view names them all. Types outside the balance (brefpl 0) are summed but not
// balanced.
const RowNames kViewNames{"k.cinvname", "k.cinvstd", "k.cinvm_unit", "k.cdepname", "k.crdname", "k.cpersonname",
                          "case when k.crdcode in (select cneedid from qv_xq where brefpl = 0) then '否' else '是' end"};

// The item's names come with its figures (f), once per item; the plan's through the joins of
// kHeaderNameJoins. A type's code is unique without regard to case, so the type found is the one
// whose mark the view's test reads.
const RowNames kJoinedNames{"f.cinvname", "f.cinvstd", "f.cinvm_unit", "d.cdepname", "x.cneedname", "p.cpersonname",
                            "case when x.brefpl = 0 then '否' else '是' end"};
constexpr const char* kHeaderNameJoins =
    " left join department d on d.cdepcode = k.cdepcode left join person p on p.cpersoncode = k.cpersoncode"
    " left join qv_xq x on x.cneedid = k.crdcode";

class FileSummaryPath : public SummaryPath {
public:
    explicit FileSummaryPath(const SummaryRun& run)
        : SummaryPath(run, false), aside_(suite::CanReadAside(run.conn, run.callerTransaction)) {}

    std::unique_ptr<ItemFigures> StartFigures() override;
    void KeepLines(const std::string& selected, const std::string& today) override;
    void WriteRows(ItemFigures& figures, db::OpenSupply& supply) override;

private:
    // The figures of every item are read aside while the lines are selected, and the run's items
    // kept of them; else only the run's items are read, once they are known.
    const bool aside_;
};

std::unique_ptr<ItemFigures> FileSummaryPath::StartFigures() {
    const bool byWarehouse = run_.options.byWarehouse;
    const std::string occupied = OccupiedQuantities({byWarehouse, run_.whWhere, !aside_, false, false});
    // A reader aside sums the stock rows and the balanced lines in one read of them instead of
    // sorting them by item to group them.
    const ItemFigures::PlainReads plain =
        aside_ ? PlainFigureReads(run_.conn, run_.whWhere, byWarehouse) : ItemFigures::PlainReads();
    return std::make_unique<ItemFigures>(run_.conn, tables_, run_.callerTransaction,
                                         StockPerItem(run_.whWhere, !aside_, false), occupied, plain);
}

// The list reads the work rows an item range at a time. The lines are written in the order of
// their items' codes, then of their keys, and indexed so: each row and index entry then goes
// after the last, where a line written in the order it was selected cost some 2,500 instructions
// more. The lower case of a code orders it as the engine's case-blind comparison does.
void FileSummaryPath::KeepLines(const std::string& selected, const std::string& today) {
    run_.conn.ExecuteScript(
        "create temp table if not exists qv_balance_lines (autoid integer, cinvcode varchar collate nocase);"
        "create index if not exists temp.qv_balance_lines_item on qv_balance_lines (cinvcode, autoid);"
        "create temp table if not exists qv_balance_items (cinvcode varchar collate nocase" + tables_.ItemCodeKey() +
        ");" + tables_.Empty("qv_balance_lines") + tables_.Empty("qv_balance_items"));
    run_.conn.Execute("insert into temp.qv_balance_lines (autoid, cinvcode) select k.autoid, k.cinvcode from (" +
                          selected + ") k order by lower(cast(k.cinvcode as text)), k.autoid",
                      {today});
    run_.conn.Execute("insert or ignore into temp.qv_balance_items select cinvcode from temp.qv_balance_lines"
                      " where cinvcode is not null");
    RefuseRunTexts(run_.conn);
}

// The figures here have no WITH list. The lines of no item first (no item's figures or names are
// theirs), through the plan list's view. Then each item's figures and names are joined once for
// all its lines, in the order of its code, and its lines found by the lines' index, in the order
// of their keys.
void FileSummaryPath::WriteRows(ItemFigures& figures, db::OpenSupply& supply) {
    const ItemFigures::Join joined = figures.FiguresJoin(run_.user, supply);
    const suite::Params values = MatterRowValues(joined, run_.user);
    run_.conn.Execute(MatterRows(run_.options, kViewNames) +
                          " from temp.qv_balance_lines sl cross join qv_kcmaterialapplist k"
                          " left join temp.qv_balance_figures f on f.cinvcode = k.cinvcode"
                          " where k.autoid = sl.autoid and sl.cinvcode is null order by sl.autoid",
                      values);
    run_.conn.Execute(MatterRows(run_.options, kJoinedNames) + " from " + joined.sql +
                          " f cross join temp.qv_balance_lines sl cross join " + db::PlanListOwnColumns() + " k" +
                          kHeaderNameJoins + " where sl.cinvcode = f.cinvcode and k.autoid = sl.autoid"
                          " order by f.byitem",
                      values);
}

}  // namespace

std::unique_ptr<SummaryPath> NewFileSummaryPath(const SummaryRun& run) {
    return std::make_unique<FileSummaryPath>(run);
}

}  // namespace balance
