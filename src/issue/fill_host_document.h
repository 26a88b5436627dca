// Filling a new material requisition or material outbound document of a host window from plan
// lines chosen in the reference window for issuing. Every line carries its plan link: cdefine29
// the plan's code, cdefine30 the plan line's autoid.
#pragma once

#include <memory>
#include <string>

#include "entry/module_state.h"
#include "suite/host/host_voucher.h"

namespace issue {

// The plug-in menu entry (ButtonClick): the host control's login becomes the module's, the filter
// "Tavrel单表头列表" and the reference window are shown, and the window gets a new document
// filled from the hand-over. Nothing is trapped: an error reaches the calling window.
void FillFromPlansByMenu(entry::ModuleState& m, suite::HostForm& form, suite::VoucherControl& ctl);

// The make plug-in: the same road with its differences (the plug-in's login, no filter callback,
// the document keeps its template, the plan's date, no outbound mark, the requisition counters);
// a step that fails ends the fill and the person is told why.
void FillFromPlansByPlugin(entry::ModuleState& m, std::shared_ptr<suite::Login> login, suite::HostForm& form,
                           suite::VoucherControl& ctl);

// Shows the one reference window for issuing modally, its plans under the filter's condition
// `where`; returns once it has closed.
void ShowReferenceWindow(entry::ModuleState& m, const std::string& where);

// Nothing was handed over: the reference window closed without its make command.
bool HandOverEmpty(const entry::MadeByReference& made);

}  // namespace issue
