// What the issuing subsystem registers when the program starts: the reference window for issuing
// under its key, and the voucher-window callbacks the entry class hands the host windows' calls to.
#pragma once

#include "entry/module_form.h"
#include "issue/frm_make_vouch.h"

namespace issue {

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace issue
