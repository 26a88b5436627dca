// The quota voucher window's hidden toolbar: 32 positions (separators at 5 and 19, "help" last),
// which buttons each state of the window offers, and the hot keys.
//
// Two rules switch off "buttons 1 to 29" by position, so that "perview", "next" and "help" keep
// whatever state they had.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "suite/controls/command_toolbar.h"
#include "suite/host/portal.h"

namespace quota {

// The buttons with captions and tool tips, all enabled; the hidden ones are not visible.
void BuildQuotaToolbar(suite::CommandToolbar& toolbar);
// Gives every button with a portal action its tag; "submit1" and the separators keep theirs.
void TagQuotaToolbar(suite::CommandToolbar& toolbar, suite::Business& business);

// Positions 1 to 29 off.
void DisableCommandButtons(suite::CommandToolbar& toolbar);
// What an empty window offers: positions 1 to 29 off, then printing, the last voucher, locate,
// refresh, add and the two linked-query buttons on.
void OfferEmptyWindow(suite::CommandToolbar& toolbar);

// "start" while a voucher is added or edited, "over" while browsing; any other text changes
// nothing. `workflowOn` is asked only for "over".
void ApplyToolbarMode(suite::CommandToolbar& toolbar, const std::string& ZT, const std::function<bool()>& workflowOn);

// The header items of the shown voucher that decide its buttons.
struct ShownQuota {
    std::string id;      // empty: no stored voucher shown
    std::string verify;  // verifier; filled: verified
};
// Verification switches check and uncheck; no stored voucher leaves only what an empty window
// offers. Other buttons keep their state.
void ApplyQuotaStates(suite::CommandToolbar& toolbar, const ShownQuota& shown);

// The command a key stroke runs, or nullopt. F1 always; Del while browsing a stored voucher,
// whatever its button; every other key only while its button is enabled. Ctrl counts only alone.
std::optional<std::string> HotKeyCommand(int keyCode, int shift, const suite::CommandToolbar& toolbar,
                                         bool browsingStoredVoucher, std::string* meant = nullptr);

}  // namespace quota
