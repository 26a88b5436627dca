// The question a voucher window asks before it throws away the edit it shows: closing the window
// or showing another document while a voucher is being added or changed.
#pragma once

#include <functional>

#include "suite/console/interaction.h"

namespace suite {

class VoucherControl;

// Browsing: nothing to lose, true. Editing: asks "是否保存对当前单据的编辑？" (Yes/No/Cancel). Yes
// runs `save` and answers true only when the control browses afterwards (the save finished; a
// refused save keeps the edit on screen); No answers true (the edit is given up); Cancel false.
bool MayLeaveEdit(Ui& ui, const VoucherControl& control, const std::function<void()>& save);

}  // namespace suite
