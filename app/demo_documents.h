// The demo company's documents, made on a new demo account so that the module is seen at work on
// first opening: plans in each state, an open purchase requisition, a material requisition and a
// verified expense quota.
#pragma once

#include <string>

namespace app {

// Makes them on the account in `folder` as the user "demo" on the business date `date`
// (YYYY-MM-DD), through the module's windows as a person would, so that codes, row versions,
// links and the quantities written back are the module's own. False with `err` (the last lines
// the console printed) when a step fails.
bool MakeDemoDocuments(const std::string& folder, const std::string& date, std::string& err);

}  // namespace app
