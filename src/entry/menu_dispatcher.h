// The module's menus: which right each claims, which filter it shows first, which window it
// opens under which key, and how.
#pragma once

#include <optional>
#include <vector>
#include <string>

namespace entry {

struct MenuEntry {
    const char* menuId;
    const char* rightId;     // empty: no right is claimed
    const char* filterName;  // empty: the window opens at once
    bool filterCallback;     // the filter gets a ClsFilterBack
    const char* windowKey;
    bool dialog;             // ShowForm flags: (true, false) a dialog, else (false, true) a tab
    bool voucher;            // a voucher window opened by id through the command line
};

// The entry of a menu id (compared exactly); nullopt for ids the table does not name.
std::optional<MenuEntry> FindMenu(const std::string& menuId);
// The report of a report menu ("KY21" to "KY25"); empty for any other id.
std::string ReportIdOf(const std::string& menuId);
// The issuing reference window, opened for every id the table does not name.
MenuEntry IssuingReferenceMenu();
// Every menu id of the module, reports included.
const std::vector<std::string>& ModuleMenuIds();

// The voucher id behind the tab of a command line; empty when there is none or it is not a whole
// number.
std::string VoucherIdOfCommandLine(const std::string& cCmdLine);

}  // namespace entry
