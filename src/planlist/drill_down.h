// The drill-down pane of the tracking windows: for the tracked plan line (the module state's
// tracking) the documents of one of eight kinds made from it, and the opening of any of
// them: a contract in the contract viewer, every other document in its own module's voucher
// window through a portal command line.
#pragma once

#include <string>

#include "entry/module_state.h"
#include "suite/db/database.h"
#include "suite/controls/flex_grid.h"
#include "suite/controls/form_controls.h"

namespace planlist {

enum DocumentKind {
    kindPlan = 0, kindRequisition = 1, kindContract = 2, kindOrder = 3, kindArrival = 4, kindReceipt = 5,
    kindMaterialRequisition = 6, kindOutbound = 7, kDocumentKinds = 8
};

// A statement with its bound values.
struct DrillStatement {
    std::string text;
    suite::Params params;
};

class DrillDown {
public:
    // The older tracking window keeps outbound documents to those whose source is a material
    // requisition made from the plan.
    DrillDown(entry::ModuleState& m, bool outboundByRequisition);

    suite::ListBox List1;  // the eight kinds
    suite::FlexGrid VL3;   // the documents of the chosen kind

    // The statement of a kind for the tracked line.
    DrillStatement Statement(int kind) const;
    // Shows the chosen kind (the click of the kind list).
    void List1_Click();
    // The person chooses the kind by its number (1 to 8), its code ("02") or its name ("请购单",
    // "02-请购单"); throws suite::Error naming the kinds for any other text.
    void ChooseKind(const std::string& named);
    // Shows the tracked line again in the kind chosen now (the plan line before any choice).
    void ShowChosenKind();
    // Shows the tracked plan line itself (kind 01) without choosing the kind.
    void ShowPlanLine();
    // Opens the document in the grid's current row.
    void OpenLinkedDocument();
    // The id of the document of that kind with that code, as text; empty when there is none.
    std::string GetDocumentId(int kind, const std::string& code);

    const DrillStatement& LastStatement() const { return statement_; }
    // The tracked line (its plan, its number there and its item) and the chosen kind as text,
    // then the grid.
    std::string Draw() const;

private:
    // The tracked line's number within its plan, read when the line is not the one read last.
    void ReadLineNumber();
    // Binds the statement's rows; false when it could not be read.
    bool Bind(bool clearFirst);
    void Format(bool caption);

    entry::ModuleState& m_;
    bool outboundByRequisition_;
    DrillStatement statement_;
    std::string lineNumberOf_, lineNumber_;  // a plan line id and its number in its plan
};

}  // namespace planlist
