// Summary mode: a marked subtotal row becomes one requisition line for the item's summed
// quantity, and that line is written back into every plan line of the item above it.
#include <algorithm>

#include "balance/balance_support.h"
#include "balance/generation_run.h"
#include "balance/purchase_generation.h"
#include "entry/text.h"
#include "suite/db/database.h"

namespace balance {
namespace {

using generation_detail::Joined;
using generation_detail::PurAppRun;
using generation_detail::RowValues;

std::string InvCodeAt(const suite::ListControl& list, int row) { return entry::Trim(Cell(list, row, "cinvcode")); }

// The first row of the subtotal's block: an item's rows sit just above its subtotal row, below
// the subtotal row before it (the list orders them so), so nothing above needs reading.
int BlockTop(const suite::ListControl& list, int subtotalRow) {
    int top = subtotalRow;
    while (top > 1 && !IsSubtotalRow(list, top - 1)) --top;
    return top;
}

// The distinct department names of the item's rows, gathered upward from the subtotal row.
std::vector<std::string> DemandDepartments(const suite::ListControl& list, int subtotalRow, int top,
                                           const std::string& inv) {
    std::vector<std::string> names;
    for (int row = subtotalRow - 1; row >= top; --row) {
        if (InvCodeAt(list, row) != inv) continue;
        const std::string name = Cell(list, row, "cdepname");
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// What a subtotal's requisition line leaves for the item's plan lines: the requisition's code
// (the no-purchase mark where no line is written) and the line's key.
struct LineOutcome {
    std::string outcome = "bsuscess";
    long long lineKey = 0;
};

// Writes the requisition line of the subtotal row's `quantity` of `inv`, and the requisition's
// header first where the run opens one.
LineOutcome WriteSubtotalLine(PurAppRun& run, int row, const std::string& inv, const std::string& purchaser,
                              const std::vector<std::string>& departments, const suite::Decimal& quantity) {
    suite::ListControl& list = run.list;
    const suite::Decimal rate = Number(Cell(list, row - 1, "hhl"));
    const RowValues subtotal(list, row);
    if (run.Opening()) {
        PurAppHeader header = run.NewHeader(run.options.summaryDepartment);
        header.person = subtotal["cpersoncode"];
        header.defines = generation_detail::HeaderDefines(subtotal);
        run.Writer().InsertHeader(header);
    }
    const PurAppLine line = run.NewLine(inv, quantity, rate, subtotal["dduedate"], purchaser, subtotal);
    run.Writer().InsertLine(line);
    if (line.longSet && !run.demandField.empty())
        run.Writer().SetDemandDepartments(run.lineKey, run.demandField, LeftChars(Joined(departments, ","), 120));
    if (!rate.IsZero()) run.Writer().SetUnit(run.lineKey, inv);
    run.LineWritten();
    return {run.code, run.lineKey};
}

// The item's plan rows just above the subtotal, guarded from the top (a refusal names the first
// plan row that stops the run), take the outcome; every row of the item in the block occupies
// its stock.
void WriteBackItemRows(PurAppRun& run, int row, int top, const std::string& inv, const LineOutcome& written,
                       const std::string& quantityText) {
    suite::ListControl& list = run.list;
    int first = row;
    while (first > 1 && InvCodeAt(list, first - 1) == inv) --first;
    for (int r = first; r < row; ++r) run.Guard(r, RowValues(list, r));
    std::vector<std::string> keys;
    std::vector<PurAppRun::Share> shares;
    for (int r = row - 1; r >= first; --r) {
        keys.push_back(RowValues(list, r)["autoid"]);
        // What the balance left the row to buy is its share of the item's line.
        const suite::Decimal given = Number(Cell(list, r, "tziquantity"));
        shares.emplace_back(keys.back(), run.LineQuantity(given.Sign() < 0 ? suite::Decimal() : given));
    }
    run.WriteBack(inv, keys, written.outcome, written.lineKey);
    run.KeepShares(shares, written.lineKey);
    for (int r = row - 1; r >= top; --r) {
        if (InvCodeAt(list, r) != inv) continue;
        const RowValues values(list, r);
        run.Occupy(inv, values["autoid"], values["iusecurrent"]);
    }
    run.MarkDone(row);
    run.Log(written.outcome, written.lineKey, inv, LeftChars(Joined(keys, "-"), 300), quantityText);
}

void ProcessSubtotal(PurAppRun& run, int row) {
    const suite::ListControl& list = run.list;
    const std::string inv = InvCodeAt(list, row - 1);
    const std::string purchaser = run.Purchaser(inv);
    run.LinesPerRequisition();
    const int top = BlockTop(list, row);
    const std::vector<std::string> departments = DemandDepartments(list, row, top, inv);
    if (run.Opening()) run.OpenRequisition();
    run.RowReads(inv);

    const std::string quantityText = Cell(list, row, "tziquantity");
    const suite::Decimal quantity = Number(quantityText);
    LineOutcome written;
    if (!quantity.IsZero()) written = WriteSubtotalLine(run, row, inv, purchaser, departments, quantity);
    WriteBackItemRows(run, row, top, inv, written, quantityText);
}

}  // namespace

void MakePurAppByInv(entry::ModuleState& m, const entry::OptionSnapshot& options, suite::ListControl& list,
                     const std::string& templateEntry) {
    PurAppRun run(m, options, list, templateEntry);
    run.Run([&] {
        for (int row = 1; row < list.RowCount(); ++row) {
            // Only subtotal rows carry marks in this mode; any other mark is not the run's.
            if (!run.Marked(row) || !IsSubtotalRow(list, row) || row < 2) continue;
            run.processing = row;
            ProcessSubtotal(run, row);
        }
    });
}

}  // namespace balance
