// The console's words shared by the windows of the plan list and of tracking: toolbar presses,
// the check of the buttons a person can press, numbers in actions and compact list drawings.
#pragma once

#include <string>
#include <vector>

#include "suite/forms.h"
#include "suite/list_control.h"
#include "suite/list_pager.h"
#include "suite/portal_toolbar.h"

namespace planlist {

// A number in an action; suite::Error when the text is none.
int ActionNumber(const std::string& text, const std::string& what);
// "press KEY [ITEM]": suite::Error when no such button can be pressed.
void PressButton(suite::PortalToolbar& toolbar, const suite::FormAction& action);
// "buttons KEY,KEY...": suite::Error unless exactly these buttons can be pressed.
void CheckButtons(const suite::PortalToolbar& toolbar, const std::string& keys);
// The list's rows with only these columns (those the list has), marks and the current row.
std::string DrawListColumns(const suite::ListControl& list, const std::vector<std::string>& keys);

}  // namespace planlist

namespace planlist {
// "click page first|previous|next|last|N" on a paging bar; suite::Error for another word or a
// page the bar cannot show.
void ClickPage(suite::PagedivCtl& bar, const suite::FormAction& action);
}  // namespace planlist
