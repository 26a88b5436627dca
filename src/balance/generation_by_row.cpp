// Detail mode: every marked plan row becomes one requisition line, and the requisition's code and
// line are written back into that row's plan line. Requisitions fill up to the lines-per-
// requisition option in list order; the row that opens one gives it its department.
#include "balance/balance_support.h"
#include "balance/generation_run.h"
#include "balance/purchase_generation.h"
#include "entry/text.h"
#include "suite/db/database.h"

namespace balance {
namespace {

using generation_detail::PurAppRun;
using generation_detail::RowValues;

// The plan line's free and user-defined items for the requisition line; the date items
// cDefine36 and cDefine37 are NULL when empty.
Columns LineItems(const RowValues& values) {
    Columns out;
    // The lookup names are lower case so that RowValues can read them straight from the grid; the
    // names written out are the requisition line's columns.
    for (int i = 1; i <= 10; ++i) out.emplace_back("cfree" + std::to_string(i), values["cfree" + std::to_string(i)]);
    for (int i = 22; i <= 37; ++i) {
        const std::string text = values["cdefine" + std::to_string(i)];
        const bool date = i == 36 || i == 37;
        out.emplace_back("cDefine" + std::to_string(i), text.empty() && date ? suite::Param(suite::Null{}) : suite::Param(text));
    }
    return out;
}

// Handles one marked row from numbering to log. The department is passed by reference because it
// is set by the row that opens a requisition and must outlast that row. With a limit of 2 and
// quantities 5, 0, 3 and 1, the first and third rows share a requisition, the second writes no
// line, and the fourth opens the next one.
void ProcessRow(PurAppRun& run, int row, std::string& department) {
    suite::ListControl& list = run.list;
    run.LinesPerRequisition();
    if (run.Opening()) {
        department = Cell(list, row, "cdepcode");
        run.OpenRequisition();
    }
    const std::string inv = Cell(list, row, "cinvcode");
    run.RowReads(inv);

    const RowValues values(list, row);
    const std::string quantityText = Cell(list, row, "tziquantity");
    const suite::Decimal quantity = Number(quantityText);
    // These two values stand when the quantity is zero: the plan line is then marked as needing no
    // purchase, and key 0 makes KeepShares delete the old share without adding one.
    std::string outcome = "bsuscess";
    long long lineKey = 0;
    if (!quantity.IsZero()) {
        // OpenRequisition does not move the counter, so the answer is the same as above. After a
        // zero quantity the counter also stays, and the next row opens again with its own
        // department.
        if (run.Opening()) {
            PurAppHeader header = run.NewHeader(department);
            const std::string person = values["cpersoncode"];
            header.person = person.empty() ? suite::Param(suite::Null{}) : suite::Param(person);
            header.defines = generation_detail::HeaderDefines(values);
            run.Writer().InsertHeader(header);
        }
        const suite::Decimal rate = Number(Cell(list, row, "hhl"));
        PurAppLine line = run.NewLine(inv, quantity, rate, Cell(list, row, "dduedate"), run.Purchaser(inv), values);
        line.projectInShortSet = true;
        line.cdefine33Null = false;
        line.extra = LineItems(values);
        run.Writer().InsertLine(line);
        if (!rate.IsZero()) run.Writer().SetUnit(run.lineKey, inv);
        if (!run.demandField.empty()) run.Writer().SetDemandDepartments(run.lineKey, run.demandField, values["cdepname"]);
        run.LineWritten();
        outcome = run.code;
        lineKey = run.lineKey;
    }

    // The guard comes after the inserts but before the plan line is touched. Its refusal is
    // thrown, so the requisition line just inserted must be undone with the run's transaction.
    run.Guard(row, values);
    run.WriteBack(inv, {values["autoid"]}, outcome, lineKey);
    run.KeepShares({{values["autoid"], run.LineQuantity(quantity)}}, lineKey);
    run.Log(outcome, lineKey, Cell(list, row, "ccode"), Cell(list, row, "autoid"), quantityText);
    run.Occupy(inv, values["autoid"], values["iusecurrent"]);
    run.MarkDone(row);
}

}  // namespace

void MakePurAppByRow(entry::ModuleState& m, const entry::OptionSnapshot& options, suite::ListControl& list,
                     const std::string& templateEntry) {
    PurAppRun run(m, options, list, templateEntry);
    run.Run([&] {
        auto anyMarked = [&] {
            for (int row = 1; row < list.RowCount(); ++row)
                if (run.Marked(row)) return true;
            return false;
        };
        std::string department;
        // ProcessRow ends with MarkDone, which clears the mark, so the passes come to an end once
        // no marked row is left.
        do {
            run.NewPass();
            for (int row = 1; row < list.RowCount(); ++row) {
                if (!run.Marked(row)) continue;
                // Set before the work starts, so that a failure message names this row.
                run.processing = row;
                ProcessRow(run, row, department);
            }
        } while (anyMarked());
    });
}

}  // namespace balance
